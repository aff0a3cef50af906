/*
 * Reads service settings from JSON and writes them back through one table that ties a dotted key
 * to a reader and a writer. The lambdas in that table hold references into one ServicesConfig, so
 * it is built afresh for the object at hand and must not outlive it. Loading walks the document
 * and looks up its keys in the table, an override looks up a single key, and export and key
 * listing run through the table in order. A reader checks before it assigns, and its complaint
 * gains the key and the source on the way out as a ServicesConfigError.
 */
#include "services/config/ServicesConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/scene/ContentObject.h"
#include "engine/content/JsonPath.h"
#include "services/config/ServicesConfigError.h"

namespace services {

namespace {

using engine::ContentValue;
using engine::fields::Expected;
using nlohmann::json;

// Longer than any ad or fetch should take; a bigger number is a typo.
constexpr double kMaxSeconds = 3600 * 24;

// One settings key: how to read it (checking the value) and how to write it back.
struct Field {
    // The full dotted key from the top of the document, such as "primary.reward.amount". Lookups
    // compare it whole, and its dots also define the groups.
    std::string path;
    std::function<void(const ContentValue&)> read;  // throws a plain message; the caller adds where
    // Gives the value the bound setting has at the time of the call, not when the table was built.
    std::function<json()> write;
};

// Marks a value that a reader refuses. The reader does not know its own key, so ReadObject and
// ApplyOverride catch this type alone and add the place; other exceptions pass through them.
class FieldProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Field Flag(std::string path, bool& out) {
    return {std::move(path),
            [&out](const ContentValue& v) {
                if (!v.is_boolean()) throw FieldProblem(Expected("true or false", v));
                out = v.boolean();
            },
            [&out] { return json(out); }};
}

// Both bounds are inclusive and must fit Int, since the value is cast only after the range check.
// `max` must not be negative: the cast to unsigned would turn it into a huge upper bound.
template <typename Int>
Field Integer(std::string path, Int& out, std::int64_t min, std::int64_t max) {
    return {std::move(path),
            [&out, min, max](const ContentValue& v) {
                if (!v.IntegerIn(min, static_cast<std::uint64_t>(max)))
                    throw FieldProblem(Expected(fmt::format("a whole number from {} to {}", min, max), v));
                out = static_cast<Int>(v.integer());
            },
            [&out] { return json(out); }};
}

// Separate from Integer because a seed may use all 64 bits, up to 18446744073709551615, which a
// signed maximum cannot express.
Field Seed(std::string path, std::uint64_t& out) {
    return {std::move(path),
            [&out](const ContentValue& v) {
                if (!v.IntegerIn(0, std::numeric_limits<std::uint64_t>::max()))
                    throw FieldProblem(Expected("a whole number of 0 or more", v));
                // Values of the unsigned kind are taken as they are. The others come through the
                // signed accessor, and the cast loses nothing because the check above has ruled
                // out negatives.
                out = v.kind() == ContentValue::Kind::Unsigned ? v.unsignedInteger() : static_cast<std::uint64_t>(v.integer());
            },
            [&out] { return json(out); }};
}

// `minExcluded` decides whether the lower bound itself is accepted. With min 0, a value of 0
// passes by default, but with the flag set 0 <= 0 counts as too low and is refused.
Field Number(std::string path, double& out, double min, double max, bool minExcluded = false) {
    return {std::move(path),
            [&out, min, max, minExcluded](const ContentValue& v) {
                const std::string range = fmt::format("a number {} {} and at most {}", minExcluded ? "above" : "from", min, max);
                if (!v.is_number()) throw FieldProblem(Expected(range, v));
                const double n = v.number();
                const bool low = minExcluded ? n <= min : n < min;
                // The finiteness test is needed beside the bounds: NaN compares false with both
                // and would otherwise pass.
                if (!std::isfinite(n) || low || n > max) throw FieldProblem(Expected(range, v));
                out = n;
            },
            [&out] { return json(out); }};
}

// Zero is accepted, so a wait can be switched off; the upper bound is 86400, one day.
Field Seconds(std::string path, double& out) { return Number(std::move(path), out, 0, kMaxSeconds); }
Field Rate(std::string path, double& out) { return Number(std::move(path), out, 0, 1); }

// `valid` judges the content and `expected` is the wording of the refusal, so the two must be
// changed together.
Field Text(std::string path, std::string& out, std::function<bool(std::string_view)> valid, std::string expected) {
    return {std::move(path),
            [&out, valid = std::move(valid), expected = std::move(expected)](const ContentValue& v) {
                // The type is tested first, so `valid` runs on strings only.
                if (!v.is_string() || !valid(v.str())) throw FieldProblem(Expected(expected, v));
                out = std::string(v.str());
            },
            [&out] { return json(out); }};
}

// Both lambdas keep their own copy of the table, but the names in it are views and must point at
// text that lives on, such as literals. The table must not be empty, as the writer falls back on
// its first entry.
template <typename Enum, std::size_t N>
Field Choice(std::string path, Enum& out, const std::array<std::pair<Enum, std::string_view>, N>& names) {
    return {std::move(path),
            [&out, names](const ContentValue& v) {
                // Collected during the search and used only when nothing matches. For the timing
                // table it grows from "worker" in quotes to "worker", "frame". A value that is not
                // a string matches no name and gets the same message.
                std::string allowed;
                for (const auto& [value, name] : names) {
                    if (v.is_string() && v.str() == name) {
                        out = value;
                        return;
                    }
                    allowed += (allowed.empty() ? "\"" : ", \"") + std::string(name) + "\"";
                }
                throw FieldProblem(Expected("one of " + allowed, v));
            },
            [&out, names] {
                for (const auto& [value, name] : names) {
                    if (value == out) return json(std::string(name));
                }
                return json(std::string(names.front().second));
            }};
}

Field Status(std::string path, Readiness& out) {
    return {std::move(path),
            [&out](const ContentValue& v) {
                // A value of another type and an unknown name both end as nullopt, so one check
                // refuses them.
                const auto status = v.is_string() ? ReadinessFromName(std::string(v.str())) : std::nullopt;
                if (!status) throw FieldProblem(Expected("a readiness such as \"ready\"", v));
                out = *status;
            },
            [&out] { return json(std::string(ToString(out))); }};
}

// The one list of spellings for the settings reader, the writer and ToString. A new enumerator
// needs an entry here and a larger array size, or it can be neither read nor written under its own
// name.
constexpr std::array<std::pair<ServiceTiming, std::string_view>, 2> kTimingNames{{
    {ServiceTiming::Worker, "worker"},
    {ServiceTiming::Frame, "frame"},
}};
constexpr std::array<std::pair<InternetSetting, std::string_view>, 3> kInternetNames{{
    {InternetSetting::Platform, "platform"},
    {InternetSetting::Reachable, "reachable"},
    {InternetSetting::Unreachable, "unreachable"},
}};

bool NotEmpty(std::string_view text) { return !text.empty(); }
// Exactly three capital ASCII letters: "USD" passes, "usd" and "US" do not. Whether such a
// currency exists is not checked.
bool IsCurrencyCode(std::string_view text) {
    return text.size() == 3 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}
// Ad ids are opaque settings: any non-empty text names an ad.
constexpr const char* kAdId = "a non-empty ad id such as \"primary/banner/test\"";

// "primary.failureRates.load.banner" and the like, for the kinds a network loads and shows.
void AddFailureRates(std::vector<Field>& f, const std::string& prefix, FailureRates& rates, std::initializer_list<AdKind> loads,
                     std::initializer_list<AdKind> shows) {
    // The lists decide which keys exist at all, so a kind left out of them is an unknown key in
    // the settings, even though AdKindRates has a member for it.
    f.push_back(Rate(prefix + ".init", rates.init));
    for (AdKind kind : loads) f.push_back(Rate(fmt::format("{}.load.{}", prefix, AdKindRates::Key(kind)), rates.load.At(kind)));
    for (AdKind kind : shows) f.push_back(Rate(fmt::format("{}.show.{}", prefix, AdKindRates::Key(kind)), rates.show.At(kind)));
}

// The schema: every key once, with its check. Fields refer into `c`.
std::vector<Field> Fields(ServicesConfig& c) {
    auto& p = c.primary;
    auto& s = c.second;
    auto& r = c.remoteConfig;
    // The order of the entries below is the order in which Keys() lists them.
    std::vector<Field> f;
    f.push_back(Seed("seed", c.seed));
    f.push_back(Choice("timing", c.timing, kTimingNames));
    f.push_back(Choice("internet", c.internet, kInternetNames));

    f.push_back(Seconds("primary.initSeconds", p.initSeconds));
    f.push_back(Seconds("primary.loadSeconds", p.loadSeconds));
    f.push_back(Rate("primary.loadSuccessRate", p.loadSuccessRate));
    f.push_back(Seconds("primary.showSeconds.interstitial", p.showSeconds.interstitial));
    f.push_back(Seconds("primary.showSeconds.rewarded", p.showSeconds.rewarded));
    f.push_back(Seconds("primary.showSeconds.rewardedInterstitial", p.showSeconds.rewardedInterstitial));
    f.push_back(Seconds("primary.showSeconds.appOpen", p.showSeconds.appOpen));
    f.push_back(Rate("primary.rewardedCompletionRate", p.rewardedCompletionRate));
    f.push_back(Text("primary.reward.type", p.rewardType, NotEmpty, "a non-empty text"));
    f.push_back(Number("primary.reward.amount", p.rewardAmount, 0, 1e9));
    f.push_back(
        Text("primary.paidEvent.currency", p.paidCurrencyCode, IsCurrencyCode, "a three-letter currency code such as \"USD\""));
    // The upper bound is 1125899906842624, small enough for a double to hold each whole number in
    // the range exactly.
    f.push_back(Integer("primary.paidEvent.valueMicros", p.paidValueMicros, 0, std::int64_t{1} << 50));
    f.push_back(Seconds("primary.bannerClickSeconds", p.bannerClickSeconds));
    f.push_back(Text("primary.testIds.app", p.testIds.app, NotEmpty, kAdId));
    f.push_back(Text("primary.testIds.banner", p.testIds.banner, NotEmpty, kAdId));
    f.push_back(Text("primary.testIds.interstitial", p.testIds.interstitial, NotEmpty, kAdId));
    f.push_back(Text("primary.testIds.rewarded", p.testIds.rewarded, NotEmpty, kAdId));
    f.push_back(Text("primary.testIds.appOpen", p.testIds.appOpen, NotEmpty, kAdId));
    // Banner is in the first list only, so "primary.failureRates.load.banner" is accepted and
    // "primary.failureRates.show.banner" is refused.
    AddFailureRates(f, "primary.failureRates", p.failureRates,
                    {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial, AdKind::AppOpen},
                    {AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial, AdKind::AppOpen});

    f.push_back(Flag("second.supported", s.supported));
    f.push_back(Seconds("second.initSeconds", s.initSeconds));
    f.push_back(Seconds("second.loadSeconds", s.loadSeconds));
    f.push_back(Rate("second.loadSuccessRate", s.loadSuccessRate));
    f.push_back(Seconds("second.showSeconds", s.showSeconds));
    f.push_back(Rate("second.completionRate", s.completionRate));
    AddFailureRates(f, "second.failureRates", s.failureRates, {AdKind::Video, AdKind::Banner}, {AdKind::Video});

    f.push_back(Seconds("remoteConfig.latencySeconds", r.latencySeconds));
    f.push_back(Rate("remoteConfig.failureRate", r.failureRate));
    f.push_back(Rate("remoteConfig.cancelRate", r.cancelRate));
    f.push_back(Integer("remoteConfig.throttle.maxFetches", r.throttleMaxFetches, 0, 1000000));
    // Zero is excluded here, unlike in the other durations; throttling is turned off through
    // maxFetches instead.
    f.push_back(Number("remoteConfig.throttle.windowSeconds", r.throttleWindowSeconds, 0, kMaxSeconds, true));

    f.push_back(Status("analytics.readiness", c.analytics.readiness));
    f.push_back(Seconds("analytics.dependencyCheckSeconds", c.analytics.dependencyCheckSeconds));
    return f;
}

// Turns "primary.reward.type" into "/primary/reward/type". Key segments must stay free of "/" and
// "~", which have a meaning in JSON pointers, and must not be plain numbers, which would create
// arrays when written.
json::json_pointer Pointer(std::string_view dotted) {
    std::string path = "/" + std::string(dotted);
    std::replace(path.begin(), path.end(), '.', '/');
    return json::json_pointer(path);
}

// True when some setting lies below `path`. The added dot makes whole segments count: "primary" is
// a group, while "prim" is not, although the keys start with it.
bool IsObjectPath(const std::vector<Field>& fields, const std::string& path) {
    return std::any_of(fields.begin(), fields.end(),
                       [&](const Field& f) { return f.path.size() > path.size() && f.path.starts_with(path + "."); });
}

// The result points into `fields` and is good only while that vector is left unchanged; nullptr
// means that no setting has this exact key.
const Field* FindField(const std::vector<Field>& fields, std::string_view path) {
    for (const Field& f : fields) {
        if (f.path == path) return &f;
    }
    return nullptr;
}

// For errors in an override, which has no document reader around it to name the source.
[[noreturn]] void Fail(std::string_view source, std::string path, std::string problem) {
    throw ServicesConfigError(engine::LoadError{std::string(source), std::move(path), std::move(problem)}.ToString());
}

// Walks the document: every key must be a setting or a group of settings.
void ReadObject(const ContentValue& object, const std::string& prefix, const std::vector<Field>& fields) {
    if (!object.is_object()) engine::FailContent(prefix, Expected("an object of settings", object));
    // Only keys present in the document are visited, which is how missing ones keep their
    // defaults. For {"primary": {"reward": {"amount": 5}}} the walk finds two groups, "primary"
    // and "primary.reward", and then reads the setting "primary.reward.amount".
    for (const auto& [key, value] : object.members()) {
        const std::string path = engine::content::JsonPath(prefix, key);
        if (const Field* field = FindField(fields, path)) {
            try {
                field->read(value);
            } catch (const FieldProblem& problem) {
                engine::FailContent(path, problem.what());
            }
        } else if (IsObjectPath(fields, path)) {
            // A group given a plain value, such as "primary": 3, is refused by the object check at
            // the start of this call.
            ReadObject(value, path, fields);
        } else {
            engine::FailContent(path, "unknown key " + engine::content::Quote(key));
        }
    }
}

// Numbers, true/false and quoted text read as JSON; anything else is plain text. The
// command line may hold bytes that are no UTF-8: they are shown replaced, not thrown on.
void ParseOverrideValue(std::string_view text, engine::ContentDocument& doc) {
    const engine::ContentReader reader;
    // Parse returns an error or nothing, so an empty result means the text was JSON. A text
    // setting therefore refuses a bare 5, which arrives as a number; it has to be given in quotes.
    if (!reader.Parse(text, "", doc)) return;
    // Dumping the text as a JSON string adds the quotes and escapes, so the second parse sees a
    // string: worker becomes "worker".
    reader.Parse(json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace), "", doc);
}

// Returns a view into the argument. The casts matter because isspace is undefined for negative
// char values, which bytes above 127 can be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

ServicesConfig ServicesConfig::Load(const std::filesystem::path& file) {
    ServicesConfig config;
    const std::vector<Field> fields = Fields(config);
    const auto read = [&](const ContentValue& top) { ReadObject(top, "", fields); };
    // A refused document throws here, so a partly filled `config` never reaches the caller.
    if (auto error = engine::ReadContentFile(file, file.string(), read)) throw ServicesConfigError(error->ToString());
    return config;
}

// Uses the same table and walk as Load, so text and file accept the same keys and values.
ServicesConfig ServicesConfig::FromText(std::string_view text, const std::string& source) {
    ServicesConfig config;
    const std::vector<Field> fields = Fields(config);
    const auto read = [&](const ContentValue& top) { ReadObject(top, "", fields); };
    if (auto error = engine::ReadContentText(text, source, read)) throw ServicesConfigError(error->ToString());
    return config;
}

json ServicesConfig::ToJson() const {
    // The table needs a config it may write to, and this method is const. Only the writers run, so
    // the copy keeps its values.
    ServicesConfig copy = *this;
    json document = json::object();
    // Indexing with a pointer creates the groups on the way. Settings still at their defaults are
    // written too.
    for (const Field& field : Fields(copy)) document[Pointer(field.path)] = field.write();
    return document;
}

void ServicesConfig::ApplyOverride(std::string_view assignment) {
    const std::string source = fmt::format("--service {}", assignment);
    // Splits at the first equals sign, so the value may contain more of them: in
    // "primary.testIds.app=a=b" the value is "a=b".
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos) Fail(source, "", "must be written key=value");
    const std::string key(Trim(assignment.substr(0, equals)));
    const std::string_view valueText = Trim(assignment.substr(equals + 1));

    // The reader writes into this copy, which replaces the settings only after it has succeeded; a
    // throw on the way leaves them untouched.
    ServicesConfig changed = *this;
    const std::vector<Field> fields = Fields(changed);
    // Only single settings are found here; a group such as "primary" is reported as an unknown
    // key.
    const Field* field = FindField(fields, key);
    if (!field) Fail(source, key, "unknown key " + engine::content::Quote(key));
    engine::ContentDocument value;
    ParseOverrideValue(valueText, value);
    try {
        field->read(value.root());
    } catch (const FieldProblem& problem) {
        Fail(source, key, problem.what());
    }
    *this = std::move(changed);
}

std::vector<std::string> ServicesConfig::Keys() {
    // Exists only to give the table something to refer to; its values are not used.
    ServicesConfig scratch;
    std::vector<std::string> keys;
    for (const Field& field : Fields(scratch)) keys.push_back(field.path);
    return keys;
}

namespace {
// Serves both Of and At: a const AdKindRates yields a const reference, a mutable one a reference
// that can be assigned through.
template <typename Rates>
auto& RateOf(Rates& rates, AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return rates.banner;
        case AdKind::Interstitial:
            return rates.interstitial;
        case AdKind::Rewarded:
            return rates.rewarded;
        case AdKind::RewardedInterstitial:
            return rates.rewardedInterstitial;
        case AdKind::AppOpen:
            return rates.appOpen;
        // Video leaves the switch so that the last return covers it and gives the function a
        // result on each path. With no default label, compilers can warn about a kind that was
        // forgotten.
        case AdKind::Video:
            break;
    }
    return rates.video;
}
}  // namespace

double AdKindRates::Of(AdKind kind) const { return RateOf(*this, kind); }

FailureRates FailureRates::Everything() {
    FailureRates rates;
    rates.init = 1;
    // The six values follow the member order of AdKindRates. A member added there without a value
    // here would stay 0, and that kind would not fail.
    for (AdKindRates* stage : {&rates.load, &rates.show}) *stage = {1, 1, 1, 1, 1, 1};
    return rates;
}
// The reference is what the settings table binds to, so a rate that is read lands directly in the
// config.
double& AdKindRates::At(AdKind kind) { return RateOf(*this, kind); }

// These names become the last segment of the failure rate keys, so changing one changes what
// settings files must say.
std::string_view AdKindRates::Key(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::RewardedInterstitial:
            return "rewardedInterstitial";
        case AdKind::AppOpen:
            return "appOpen";
        case AdKind::Video:
            break;
    }
    return "video";
}

std::string_view ToString(ServiceTiming timing) {
    for (const auto& [value, name] : kTimingNames) {
        if (value == timing) return name;
    }
    // A value outside the table gets the name of the default timing.
    return "frame";
}

std::string_view ToString(InternetSetting internet) {
    for (const auto& [value, name] : kInternetNames) {
        if (value == internet) return name;
    }
    return "platform";
}

}  // namespace services
