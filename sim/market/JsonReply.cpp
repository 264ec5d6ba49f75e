/*
 * Turns replies into text; the replace handler keeps dump from throwing on broken UTF-8.
 */
#include "JsonReply.h"

std::string JsonReply::Text(const Object& reply)
{
    return reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonReply::Object JsonReply::Refused(const std::string& msg)
{
    Object reply;
    reply["ok"] = false;
    reply["msg"] = msg;
    return reply;
}
