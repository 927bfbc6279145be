/*
 * Writes the reply texts for banners, full-screen ads and the more-games list by joining strings
 * around campaign data. Nothing is checked here, so values have to arrive fit for the form they go
 * into. The forms differ in escaping: the full-screen reply escapes its texts, the more-games list
 * writes them bare, and the banner reply puts its addresses into CDATA.
 */
#include "adserver/AdReplies.h"

namespace adserver {
namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Appends the text as it stands, so escaping is up to the caller.
void Element(std::string& out, const char* name, const std::string& text) {
    out += "<";
    out += name;
    out += ">";
    out += text;
    out += "</";
    out += name;
    out += ">";
}

}  // namespace

// Goes once over the input and writes to a new string, so the "&" of an entity just written is not
// escaped again: "a<b&c" becomes "a&lt;b&amp;c". Quotes stay as they are, so the result fits
// element text but not an attribute value.
std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string BannerReply(const std::string& clickAddress, const std::string& pictureAddress) {
    std::string out = kDeclaration;
    out +=
        "<request type=\"textAd\"><htmlString skipoverlaybutton=\"0\"><![CDATA[<body "
        "style=\"margin:0;padding:0\"><div align=\"center\"><a id=\"mAdserveAdLink\" href=\"" +
        clickAddress + "\" target=\"_self\"><img id=\"mAdserveAdImage\" src=\"" + pictureAddress +
        "\" border=\"0\"/></a></div></body>]]></htmlString>";
    // CDATA lets the "&" between query arguments stand bare, but an address that holds "]]>" would
    // end the section early.
    out += "<clicktype>inapp</clicktype><clickurl><![CDATA[" + clickAddress + "]]></clickurl>";
    // Piece 0 is all the text before the first marker, then come the click address and the picture
    // address. The closing marker keeps the rest of the XML out of piece 2.
    out += "<kx><![CDATA[-kx-" + clickAddress + "-kx-" + pictureAddress + "-kx-]]></kx>";
    out +=
        "<urltype>link</urltype><refresh>30</refresh><scale>no</scale>"
        "<skippreflight>no</skippreflight></request>\n";
    return out;
}

std::string FullScreenReply(const CampaignApp& app, const std::string& spotId,
                            const std::string& pictureAddress) {
    std::string out = kDeclaration;
    out += "<banner>";
    Element(out, "packed", EscapeXml(app.package));
    Element(out, "image", EscapeXml(pictureAddress));
    Element(out, "spotid", EscapeXml(spotId));
    Element(out, "adid", std::to_string(app.adId));
    Element(out, "link", EscapeXml(app.link));
    Element(out, "reward", std::to_string(app.reward));
    Element(out, "showtimeout", std::to_string(app.showTimeoutMinutes));
    out += "</banner>\n";
    return out;
}

std::string NoFullScreenReply() {
    // Uses the same root element as a real ad, with packed as its sole child.
    return std::string(kDeclaration) + "<banner><packed>zero</packed></banner>\n";
}

std::string MoreGamesReply(const std::vector<ListedApp>& apps, const std::string& language) {
    std::string out = kDeclaration;
    out += "<moregames>\n";
    for (const ListedApp& listed : apps) {
        // Every entry needs its app set; the null default of ListedApp is not checked here.
        const CampaignApp& app = *listed.app;
        out += "<banner>";
        // EscapeXml must not be used in this list: the app would turn the "&" of "&amp;" into an
        // entity once more, and the text would show "&amp;".
        Element(out, "packed", app.package);
        Element(out, "name", app.name.For(language));
        Element(out, "link", app.link);
        Element(out, "icon", listed.iconAddress);
        // An app without a background picture still gets this element, with nothing in it.
        Element(out, "image", listed.backgroundAddress);
        Element(out, "adid", std::to_string(app.adId));
        Element(out, "featured", app.featured ? "1" : "0");
        Element(out, "btext", app.installText.For(language));
        Element(out, "color", app.buttonColor);
        Element(out, "tcolor", app.buttonTextColor);
        out += "</banner>\n";
    }
    out += "</moregames>\n";
    return out;
}

}  // namespace adserver
