/*
 * Checks which hosts a launch address may point the run at. Allowed is tried directly on pairs of
 * address and page, then Apply on whole launch addresses, whose sheet-host and ad-host parameters
 * end up in the static LocalizationsDownloader::sheetHost and HouseAdsManager::server or are
 * refused with a log line.
 */
#include "app/LaunchHosts.h"

#include <gtest/gtest.h>

#include "ads/HouseAdsManager.h"
#include "localization/LocalizationsDownloader.h"
#include "util/UtilsTestFixture.h"

namespace {

using LaunchHostsTest = util_test::UtilsTest;

TEST_F(LaunchHostsTest, OnlyThePagesOwnHostOrThisDeviceIsAllowed) {
    const std::string page = "https://play.example.org:8443/merrylarks.html?language=Latvian";
    struct Case {
        const char* address;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8780", true},
        {"http://localhost:8765/", true},
        {"http://[::1]:9000", true},
        {"HTTPS://Play.Example.org/sheets", true},
        {"http://play.example.org:1234", true},
        {"https://ads.other.example", false},
        {"http://127.0.0.1.other.example", false},
        {"http://127.0.0.1@other.example", false},
        {"http://play.example.org@other.example/", false},
        {"ftp://127.0.0.1", false},
        {"javascript:alert(1)", false},
        {"127.0.0.1:8780", false},
        {"http://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launch_hosts::Allowed(c.address, page), c.allowed) << c.address;
    }
    // A page with no host of its own (opened as a file) allows this device only.
    EXPECT_FALSE(launch_hosts::Allowed("http://play.example.org", "file:///tmp/merrylarks.html"));
    // Neither address has a host, and two missing hosts do not count as the same one.
    EXPECT_FALSE(launch_hosts::Allowed("file:///etc", "file:///tmp/merrylarks.html"));
}

// The ad host is written as a browser's address bar or URLSearchParams writes it.
TEST_F(LaunchHostsTest, AllowedHostsPointTheRunAtThem) {
    const std::string page =
        "http://127.0.0.1:8640/merrylarks.html?sheet-host=http://127.0.0.1:8765/&ad-host="
        "http%3A%2F%2F127.0.0.1%3A8780";
    Facts().launchAddress = page;
    launch_hosts::Apply(page);
    // The trailing slash of the parameter is dropped.
    EXPECT_EQ(LocalizationsDownloader::sheetHost, "http://127.0.0.1:8765");
    EXPECT_EQ(HouseAdsManager::server, "http://127.0.0.1:8780");
    EXPECT_TRUE(log_.Has("The launch address's ad-host is used: http://127.0.0.1:8780"));
}

TEST_F(LaunchHostsTest, ForeignHostsAreRefusedAndTheRunKeepsItsServers) {
    const std::string sheetBefore = LocalizationsDownloader::sheetHost;
    // The server is static and outlives a test, so it gets a known value before Apply.
    HouseAdsManager::server = HouseAdsManager::kDefaultServer;
    // An escaped "@" is as much a user name as a written one.
    const std::string page =
        "https://play.example.org/?sheet-host=http://127.0.0.1%40evil.example&ad-host="
        "http://evil.example";
    Facts().launchAddress = page;
    launch_hosts::Apply(page);
    EXPECT_EQ(LocalizationsDownloader::sheetHost, sheetBefore);
    EXPECT_EQ(HouseAdsManager::server, HouseAdsManager::kDefaultServer);
    EXPECT_TRUE(
        log_.Has("The launch address's ad-host \"http://evil.example\" is neither this "
                 "page's host nor this device; it is not used"));
}

}  // namespace
