// Utils: small operations that every part of the app may call, as Utils::Something(...).
//
// The operations live in one class per domain under util/, each with its own state, reset and
// tests; Utils inherits them all and adds nothing. A static member or type of any domain
// (Utils::Format, Utils::Moment, Utils::Epsilon, Utils::GetArrayElement<T>) therefore answers
// to Utils:: as it always has, templates included, and to its domain's name as well. Since all
// domains meet in this one class, a name is declared in one domain only: a second one would
// make Utils::name ambiguous.
//
//   time/TimeUtils               Unix times and the app's time texts
//   numbers/NumberUtils          numbers for display (DecimalText: the digits behind them)
//   text/TextUtils               case, length, splitting and searching by character
//   text/FormatUtils             composite formatting ("{0} of {1}") and its FormatArg
//   encoding/EncodingUtils       "\u" escapes, Base64, UTF-8 bytes, hex
//   web/WebUtils                 launch-address arguments, opening URLs, script calls
//   collections/CollectionUtils  checked element access, ForEach, Swap
//   collections/RandomUtils      the random engine, random picks, shuffling
//   enums/EnumUtils              enumerations from names and numbers, random members
//   geometry/GeometryUtils       line intersection, screen fractions
//   platform/PlatformUtils       file copy, device facts, full screen, time scale, keys
//
// Conventions of every domain:
// - Text is UTF-8 in std::string; a "character" is a code point as toolkit/Utf8 reads it,
//   the same as in a label.
// - Number texts are locale-free: '.' as decimal point, '-' as minus sign.
// - Failures: the access operations log and return nothing (nullptr for pointer-like
//   elements, T{} otherwise); the conversions that cannot give a result throw, each domain's
//   header says which and with what text. Log lines keep the context "Utils".
#pragma once

#include "util/collections/CollectionUtils.h"
#include "util/collections/RandomUtils.h"
#include "util/encoding/EncodingUtils.h"
#include "util/enums/EnumUtils.h"
#include "util/geometry/GeometryUtils.h"
#include "util/numbers/NumberUtils.h"
#include "util/platform/PlatformUtils.h"
#include "util/text/FormatUtils.h"
#include "util/text/TextUtils.h"
#include "util/time/TimeUtils.h"
#include "util/web/WebUtils.h"

class Utils : public TimeUtils,
              public NumberUtils,
              public TextUtils,
              public FormatUtils,
              public EncodingUtils,
              public WebUtils,
              public CollectionUtils,
              public RandomUtils,
              public EnumUtils,
              public GeometryUtils,
              public PlatformUtils {
public:
    Utils() = delete;
};
