#pragma once

#include <cstddef>

// The process's limit of open files, which bounds the connections it can hold.
class FileLimit {
public:
    // Raises the soft limit to the hard one; returns the limit now in force.
    static size_t RaiseToHard();
    // The most connections each of `ports` listeners may hold within `limit`,
    // leaving room for the database, the log and the listening sockets.
    static size_t ConnectionsWithin(size_t limit, size_t ports);
};
