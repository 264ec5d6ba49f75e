#pragma once

#include <curl/curl.h>

// libcurl, opened at run time by its soname instead of linked. Linked, it
// would map its whole tree of libraries (TLS, Kerberos, LDAP, SSH ...) at
// every exec, before the first window, which needs none of them; opened
// here, it is loaded by the first request, on the thread that makes it
// (the network worker's, in the terminal).
//
// Each member is the libcurl function of the same name without "curl_".
struct CurlLibrary {
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_free) free;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_set) url_set;

    // libcurl, opened and set up (curl_global_init) by the first call,
    // whichever thread makes it; null when it could not be opened, lacks
    // a function or failed its set-up, and then on every later call too.
    static const CurlLibrary* Get();
};
