// SheetFaults: the ways the spreadsheet service, or what lies between it and the app, answers
// badly: an error page, a sign-in page, a body cut short or trickling in, bytes that are no
// text, nothing at all, a redirect that leads back to itself, more than the app takes, and
// tables that look right but are hostile (a huge cell, thousands of columns, texts full of
// markup and broken UTF-8, a quote that never closes, ...). Some of them are whole tables
// that the app takes and shows.
//
// The fault for a request comes from the seed, the tab and the number of requests that tab
// had before, so a run against the same seed gets the same faults in the same order, however
// its requests for the two tabs interleave.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devserver/SheetServer.h"

namespace devserver {

class SheetFaults {
public:
    struct Choice {
        std::string name;  // one of Names()
        SheetServer::Reply reply;
    };

    explicit SheetFaults(std::uint64_t seed) : seed_(seed) {}

    // The reply to the tab's `count`-th request (from 0), made from the tab's own `text`.
    Choice For(const std::string& tabId, std::uint64_t count, const std::string& text) const;
    // Every fault's name; "whole" is the tab's text as it is.
    static const std::vector<std::string>& Names();
    // The reply of the named fault (one of Names()), with its random parts drawn from `random`.
    static SheetServer::Reply Make(const std::string& name, const std::string& text,
                                   std::uint64_t random);

private:
    std::uint64_t seed_;
};

}  // namespace devserver
