/*
 * Joins the toolkit's format reader to DecimalText's number patterns. Format hands FormatComposite
 * a callback that turns one item into text, and maps a reported failure to an exception.
 * AppendFormatLine wraps Format, adding the line end and the logging.
 */
#include "util/text/FormatUtils.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/Log.h"
#include "toolkit/TextFormat.h"
#include "util/numbers/DecimalText.h"

namespace {

constexpr std::string_view kContext = "Utils";  // the log context of every Utils domain
constexpr const char* kFormatError = "Input string was not in a correct format.";
constexpr const char* kFormatIndexError =
    "Index (zero based) must be greater than or equal to zero and less than the size of the "
    "argument list.";

// The text of one argument under its pattern ("" for the default form); texts ignore it.
std::string ArgumentText(const FormatArg::Value& value, std::string_view pattern) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return DecimalText::ForFormat(*i, pattern);
    }
    // float and double stay apart up to DecimalText, which finds the shortest digits for the exact
    // type.
    if (const auto* f = std::get_if<float>(&value)) {
        return DecimalText::ForFormat(*f, pattern);
    }
    return DecimalText::ForFormat(std::get<double>(value), pattern);
}

}  // namespace

std::string& FormatUtils::AppendFormatLine(std::string& sb, std::string_view format,
                                           const std::vector<FormatArg>& args) {
    try {
        // The line is complete before sb is touched, so a failed format leaves no partial text
        // behind.
        const std::string line = Format(format, args);
        sb += line;
        sb += '\n';
    } catch (const std::exception& e) {
        engine::Log::Error("Failed to format:" + std::string(format), kContext);
        engine::Log::Error(e.what(), kContext);
        // A bare throw passes on the original exception with its type intact.
        throw;
    }
    return sb;
}

std::string FormatUtils::Format(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    const auto argument = [&args](const toolkit::FormatItem& item) {
        // The index is not checked here: FormatComposite receives args.size() and reports
        // MissingArgument. args is captured by reference, which is enough because the callback is
        // used only within this call.
        return ArgumentText(args[item.index].Get(), item.pattern);
    };
    const std::optional<toolkit::FormatFailure> failure =
        toolkit::FormatComposite(format, args.size(), argument, out);
    if (!failure) {
        return out;
    }
    throw std::runtime_error(*failure == toolkit::FormatFailure::MissingArgument ? kFormatIndexError
                                                                                 : kFormatError);
}
