#include "net/CurlLibrary.h"

#include <dlfcn.h>

namespace {

// The soname of the libcurl the headers were taken from.
constexpr char kSoname[] = "libcurl.so.4";

template <typename Function>
bool Find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Never closed: handles and the process-wide set-up live until exit.
const CurlLibrary* Open()
{
    void* library = ::dlopen(kSoname, RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static CurlLibrary curl{};
    decltype(&::curl_global_init) globalInit = nullptr;
    const bool found = Find(library, "curl_global_init", globalInit)
                       && Find(library, "curl_easy_cleanup", curl.easy_cleanup)
                       && Find(library, "curl_easy_getinfo", curl.easy_getinfo)
                       && Find(library, "curl_easy_init", curl.easy_init)
                       && Find(library, "curl_easy_perform", curl.easy_perform)
                       && Find(library, "curl_easy_setopt", curl.easy_setopt)
                       && Find(library, "curl_easy_strerror", curl.easy_strerror)
                       && Find(library, "curl_free", curl.free)
                       && Find(library, "curl_multi_add_handle", curl.multi_add_handle)
                       && Find(library, "curl_multi_cleanup", curl.multi_cleanup)
                       && Find(library, "curl_multi_info_read", curl.multi_info_read)
                       && Find(library, "curl_multi_init", curl.multi_init)
                       && Find(library, "curl_multi_perform", curl.multi_perform)
                       && Find(library, "curl_multi_poll", curl.multi_poll)
                       && Find(library, "curl_multi_remove_handle", curl.multi_remove_handle)
                       && Find(library, "curl_multi_wakeup", curl.multi_wakeup)
                       && Find(library, "curl_slist_append", curl.slist_append)
                       && Find(library, "curl_slist_free_all", curl.slist_free_all)
                       && Find(library, "curl_url", curl.url)
                       && Find(library, "curl_url_cleanup", curl.url_cleanup)
                       && Find(library, "curl_url_get", curl.url_get)
                       && Find(library, "curl_url_set", curl.url_set);
    if (!found || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &curl;
}

} // namespace

const CurlLibrary* CurlLibrary::Get()
{
    static const CurlLibrary* const library = Open();
    return library;
}
