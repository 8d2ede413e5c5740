#include "apps/deepreign/PictureCheck.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace deepreign::pictures {
namespace {

// Far past what a picture lists; a larger file is no list of ours.
constexpr std::uintmax_t kMaxListBytes = 16U << 20U;
constexpr std::string_view kListSuffix = ".items.json";

// The whole of `text` against `pattern`; a "*" takes any run. The last star is the only one taken back,
// so this stays linear in practice and never recurses.
bool GlobMatches(std::string_view text, std::string_view pattern) {
    size_t t = 0, p = 0;
    size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Item {
    std::string kind, path, text;
    Box box;
};

// The vehicle whose marker holds the item at `path`, or nothing for an item of no marker. Markers float over
// their vehicles: two vehicles in one line of sight put their markers over each other, which no layout can
// keep apart.
std::string_view MarkerOf(std::string_view path) {
    constexpr std::string_view kMarkers = "/TankIndicators/";
    const size_t at = path.find(kMarkers);
    if (at == std::string_view::npos)
        return {};
    const std::string_view rest = path.substr(at + kMarkers.size());
    return rest.substr(0, rest.find('/'));
}

// Edges closer than this count as touching: the boxes are projected floats.
constexpr double kSlack = 0.01;

bool Inside(const Box& box, double width, double height) {
    return box.x0 >= -kSlack && box.y0 >= -kSlack && box.x1 <= width + kSlack && box.y1 <= height + kSlack;
}

// The part of both boxes that lies on the screen, when it has an area.
bool OverlapOnScreen(const Box& a, const Box& b, double width, double height) {
    const double x0 = std::max({a.x0, b.x0, 0.0}), x1 = std::min({a.x1, b.x1, width});
    const double y0 = std::max({a.y0, b.y0, 0.0}), y1 = std::min({a.y1, b.y1, height});
    return x1 - x0 > kSlack && y1 - y0 > kSlack;
}

bool Contains(const Box& outer, const Box& inner) {
    return inner.x0 >= outer.x0 - kSlack && inner.y0 >= outer.y0 - kSlack && inner.x1 <= outer.x1 + kSlack &&
           inner.y1 <= outer.y1 + kSlack;
}

std::string_view ParentOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// A box beside a label in its group, large enough to hold it, holds it whole: a heading cut by its box's
// edge is laid out wrong. Smaller pictures beside a label (a flag before a name) are left to the eye.
bool OnEdgeOf(const Item& label, const Item& box, double width, double height) {
    return (box.kind == "frame" || box.kind == "sprite") && ParentOf(box.path) == ParentOf(label.path) &&
           box.box.x1 - box.box.x0 >= label.box.x1 - label.box.x0 &&
           box.box.y1 - box.box.y0 >= label.box.y1 - label.box.y0 &&
           OverlapOnScreen(label.box, box.box, width, height) && !Contains(box.box, label.box);
}

std::string Describe(const Box& box) {
    std::ostringstream text;
    text << "[" << box.x0 << ", " << box.y0 << ", " << box.x1 << ", " << box.y1 << "]";
    return text.str();
}

bool ReadNumbers(const nlohmann::json& value, size_t count, double* out) {
    if (!value.is_array() || value.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number())
            return false;
        out[i] = value[i].get<double>();
    }
    return true;
}

// False when the document is not a whole list of drawn items: a list cut short could hide what it checks.
bool ReadList(const std::string& text, double& width, double& height, std::vector<Item>& items,
              std::string& caption) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object() || !document.contains("items") || !document["items"].is_array() ||
        !document.contains("screen") || (document.contains("truncated") && document["truncated"] != false))
        return false;
    double screen[2];
    if (!ReadNumbers(document["screen"], 2, screen) || screen[0] <= 0 || screen[1] <= 0)
        return false;
    width = screen[0];
    height = screen[1];
    caption = document.value("caption", "");
    for (const nlohmann::json& entry : document["items"]) {
        if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string() ||
            !entry.contains("path") || !entry["path"].is_string() || !entry.contains("box"))
            return false;
        Item item;
        item.kind = entry["kind"].get<std::string>();
        item.path = entry["path"].get<std::string>();
        if (entry.contains("text")) {
            if (!entry["text"].is_string())
                return false;
            item.text = entry["text"].get<std::string>();
        }
        double box[4];
        if (!ReadNumbers(entry["box"], 4, box) || box[2] < box[0] || box[3] < box[1])
            return false;
        item.box = {box[0], box[1], box[2], box[3]};
        items.push_back(std::move(item));
    }
    return true;
}

// A picture from above (the minimap's) lists the world it spans and its own size instead of a screen.
bool IsPlanList(const nlohmann::json& document) {
    return document.is_object() && document.contains("world") && !document.contains("screen");
}

// False when the picture from above is not whole. It shows no page: the page rules pass it by.
bool ReadPlanList(const nlohmann::json& document) {
    double world[4], picture[2];
    if (!document.contains("items") || !document["items"].is_array() || !document.contains("picture") ||
        (document.contains("truncated") && document["truncated"] != false) ||
        !ReadNumbers(document["world"], 4, world) || world[2] <= world[0] || world[3] <= world[1] ||
        !ReadNumbers(document["picture"], 2, picture) || picture[0] <= 0 || picture[1] <= 0)
        return false;
    for (const nlohmann::json& entry : document["items"]) {
        double box[4];
        if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string() ||
            !entry.contains("path") || !entry["path"].is_string() || !entry.contains("box") ||
            !ReadNumbers(entry["box"], 4, box) || box[2] < box[0] || box[3] < box[1])
            return false;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxListBytes)
        return false;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return static_cast<bool>(file);
}

constexpr std::string_view kLabelPrefix = "label:";
constexpr std::string_view kSpritePrefix = "sprite:";
constexpr std::string_view kColumnPrefix = "column:";
constexpr std::string_view kBesidePrefix = "beside:";
constexpr std::string_view kApartPrefix = "apart:";
// How far from its control a tutorial's arrow may stand, in its own widths.
constexpr double kArrowReach = 3;
constexpr std::string_view kSceneHidden = "scene:hidden";

// "label:PATH[~TEXT]": a label of that path inside the screen, with a text (matching TEXT when given);
// "sprite:PATH": a sprite or frame of that path inside the screen.
void CheckShown(const std::vector<Item>& items, double width, double height, std::string_view pattern,
                std::vector<std::string>& faults) {
    const bool label = pattern.starts_with(kLabelPrefix);
    std::string_view path = pattern.substr(label ? kLabelPrefix.size() : kSpritePrefix.size());
    std::string_view text;
    if (const size_t tilde = path.find('~'); label && tilde != std::string_view::npos) {
        text = path.substr(tilde + 1);
        path = path.substr(0, tilde);
    }
    std::string seen;
    for (const Item& item : items) {
        const bool kind = label ? item.kind == "label" : item.kind == "sprite" || item.kind == "frame";
        if (!kind || !PathMatches(item.path, path))
            continue;
        if (!Inside(item.box, width, height)) {
            seen = item.path + " at " + Describe(item.box);
            continue;
        }
        if (!label || (!item.text.empty() && (text.empty() || GlobMatches(item.text, text))))
            return;
        seen = item.path + " showing \"" + item.text + "\"";
    }
    faults.push_back(std::string("no ") + (label ? "label " : "sprite ") + std::string(path) +
                     (text.empty() ? "" : " showing \"" + std::string(text) + "\"") + " inside the screen" +
                     (seen.empty() ? "" : " (" + seen + ")"));
}

// The two paths of a "PREFIX:FIRST|SECOND" pattern; none, and a fault, when it lacks the bar.
std::optional<std::pair<std::string_view, std::string_view>> PathPair(std::string_view pattern,
                                                                      std::string_view prefix,
                                                                      std::vector<std::string>& faults) {
    const std::string_view rule = pattern.substr(prefix.size());
    const size_t bar = rule.find('|');
    if (bar == std::string_view::npos) {
        faults.push_back("malformed " + std::string(prefix.substr(0, prefix.size() - 1)) + " rule " +
                         std::string(pattern));
        return std::nullopt;
    }
    return std::pair{rule.substr(0, bar), rule.substr(bar + 1)};
}

// "column:HEADER|CELL": some label of path CELL is inside the screen, and every one that is has a label of
// path HEADER above it whose width spans the cell's middle: a table's headings stand over their own columns.
void CheckColumn(const std::vector<Item>& items, double width, double height, std::string_view pattern,
                 std::vector<std::string>& faults) {
    const auto paths = PathPair(pattern, kColumnPrefix, faults);
    if (!paths)
        return;
    const std::string_view header = paths->first, cell = paths->second;
    const auto shown = [&](const Item& item, std::string_view path) {
        return item.kind == "label" && !item.text.empty() && PathMatches(item.path, path) &&
               Inside(item.box, width, height);
    };
    bool any = false;
    for (const Item& item : items) {
        if (!shown(item, cell))
            continue;
        any = true;
        const double middle = (item.box.x0 + item.box.x1) / 2;
        const bool headed = std::any_of(items.begin(), items.end(), [&](const Item& over) {
            return shown(over, header) && over.box.y1 <= item.box.y0 + kSlack && over.box.x0 <= middle &&
                   middle <= over.box.x1;
        });
        if (!headed)
            faults.push_back("label " + item.path + " \"" + item.text + "\" " + Describe(item.box) +
                             " has no heading " + std::string(header) + " above it");
    }
    if (!any)
        faults.push_back("no label " + std::string(cell) + " inside the screen");
}

// "scene:hidden": a page that a person should see alone hides the scene behind it whole, so no mesh is drawn.
void CheckSceneHidden(const std::vector<Item>& items, std::vector<std::string>& faults) {
    for (const Item& item : items)
        if (item.kind == "mesh") {
            faults.push_back("the scene shows through the page: mesh " + item.path + " " +
                             Describe(item.box));
            return;
        }
}

constexpr std::string_view kMeshPrefix = "mesh:";
constexpr std::string_view kColourPrefix = "colour:";
// A channel's rounding in the picture, twice over (the paint, then its shade).
constexpr double kChannelSlack = 3;
// Below this in every channel a pixel is too dark to tell its hue.
constexpr double kDarkest = 16;
// Far past a picture of ours; a larger one is not read.
constexpr long kMaxPixels = 64L << 20U;

std::optional<std::uint32_t> ParseColour(std::string_view text) {
    std::uint32_t colour = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), colour, 16);
    if (text.size() != 6 || failure != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return colour;
}

std::string Hex(std::uint32_t colour) {
    std::array<char, 8> text{};
    const auto [end, failure] =
        std::to_chars(text.data(), text.data() + text.size(), colour | 0x1000000U, 16);
    return failure == std::errc() ? "#" + std::string(text.data() + 1, end) : std::string();
}

// How many pixels of the box's part on the screen show a shade of the colour, and how many there are.
std::pair<long, long> ShadesIn(const Pixels& pixels, const Box& box, double width, double height,
                               std::uint32_t colour) {
    const double sx = pixels.width / width, sy = pixels.height / height;
    const auto column = [&](double x) {
        return std::clamp(static_cast<int>(std::floor(x * sx)), 0, pixels.width);
    };
    const auto row = [&](double y) {
        return std::clamp(static_cast<int>(std::floor(y * sy)), 0, pixels.height);
    };
    long shown = 0, counted = 0;
    for (int y = row(box.y0); y < row(box.y1); ++y)
        for (int x = column(box.x0); x < column(box.x1); ++x) {
            ++counted;
            if (IsShadeOf(pixels.rgb[static_cast<size_t>(y) * pixels.width + x], colour))
                ++shown;
        }
    return {shown, counted};
}

// "mesh:PATH": a mesh of that path drawn on the screen; "colour:PATH~RRGGBB": such a mesh whose box shows the
// colour on a hundredth of its pixels at least.
void CheckMesh(const std::vector<Item>& items, double width, double height, std::string_view pattern,
               const Pixels* pixels, std::vector<std::string>& faults) {
    const bool colour = pattern.starts_with(kColourPrefix);
    std::string_view path = pattern.substr(colour ? kColourPrefix.size() : kMeshPrefix.size());
    std::uint32_t wanted = 0;
    if (colour) {
        const size_t tilde = path.rfind('~');
        const std::optional<std::uint32_t> parsed =
            tilde == std::string_view::npos ? std::nullopt : ParseColour(path.substr(tilde + 1));
        if (!parsed) {
            faults.push_back("malformed colour rule " + std::string(pattern));
            return;
        }
        wanted = *parsed;
        path = path.substr(0, tilde);
        if (!pixels) {
            faults.push_back("no picture beside the list to find " + Hex(wanted) + " on " +
                             std::string(path));
            return;
        }
    }
    std::string seen;
    for (const Item& item : items) {
        if (item.kind != "mesh" || !PathMatches(item.path, path))
            continue;
        if (!OverlapOnScreen(item.box, item.box, width, height)) {
            seen = item.path + " at " + Describe(item.box);
            continue;
        }
        if (!colour)
            return;
        const auto [shown, counted] = ShadesIn(*pixels, item.box, width, height, wanted);
        if (counted > 0 && shown * 100 >= counted)
            return;
        seen = item.path + " " + Describe(item.box) + " with " + std::to_string(shown) + " such pixels of " +
               std::to_string(counted);
    }
    faults.push_back("no mesh " + std::string(path) + (colour ? " showing " + Hex(wanted) : "") +
                     " on the screen" + (seen.empty() ? "" : " (" + seen + ")"));
}

// The path up to its first name that ends in "Tutorial" or, as the animal title names its steps, in
// "TutorialBQ" (a tutorial's own object), or empty.
std::string_view TutorialRoot(std::string_view path) {
    constexpr std::string_view kTutorial = "Tutorial";
    constexpr std::string_view kAnimalTutorial = "TutorialBQ";
    for (size_t end = path.find('/'), start = 0;; start = end + 1, end = path.find('/', start)) {
        const std::string_view name = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (name.ends_with(kTutorial) || name.ends_with(kAnimalTutorial))
            return path.substr(0, start + name.size());
        if (end == std::string_view::npos)
            return {};
    }
}

// A page's backdrop: a panel across the screen but for a thin margin.
bool Backdrop(const Box& box, const Box& screen) {
    constexpr double kMargin = 0.05;
    const double w = screen.x1 - screen.x0, h = screen.y1 - screen.y0;
    return Contains(box, {screen.x0 + w * kMargin, screen.y0 + h * kMargin, screen.x1 - w * kMargin,
                          screen.y1 - h * kMargin});
}

// "beside:ARROW|CONTROL": some sprite of path ARROW is inside the screen, and every one that is stands level
// with a control of path CONTROL (its middle within the control's height), left or right of it and no further
// than a few of its own widths, over no other control or label of the page: an arrow that points at its button.
// An arrow taller than wide points up or down: it stands above or below the control, its middle within the
// control's width.
void CheckBeside(const std::vector<Item>& items, double width, double height, std::string_view pattern,
                 std::vector<std::string>& faults) {
    const auto paths = PathPair(pattern, kBesidePrefix, faults);
    if (!paths)
        return;
    const std::string_view arrowPath = paths->first, controlPath = paths->second;
    const auto control = [](const Item& item) { return item.kind == "button" || item.kind == "toggle"; };
    bool any = false;
    for (const Item& arrow : items) {
        if ((arrow.kind != "sprite" && arrow.kind != "frame") || !PathMatches(arrow.path, arrowPath) ||
            !Inside(arrow.box, width, height))
            continue;
        any = true;
        const Box& a = arrow.box;
        const bool upright = a.y1 - a.y0 > a.x1 - a.x0;
        const double middle = upright ? (a.x0 + a.x1) / 2 : (a.y0 + a.y1) / 2;
        const double reach = kArrowReach * (upright ? a.y1 - a.y0 : a.x1 - a.x0);
        const Item* target = nullptr;
        for (const Item& item : items) {
            if (!control(item) || !PathMatches(item.path, controlPath) || !Inside(item.box, width, height))
                continue;
            const Box& c = item.box;
            const double gap =
                upright ? std::max(c.y0 - a.y1, a.y0 - c.y1) : std::max(c.x0 - a.x1, a.x0 - c.x1);
            const bool level = upright ? middle >= c.x0 && middle <= c.x1 : middle >= c.y0 && middle <= c.y1;
            if (level && gap >= -kSlack && gap <= reach)
                target = &item;
        }
        if (!target) {
            faults.push_back("arrow " + arrow.path + " " + Describe(arrow.box) + " stands beside no " +
                             std::string(controlPath));
            continue;
        }
        for (const Item& other : items)
            if (&other != target && (control(other) || other.kind == "label") && TutorialRoot(other.path).empty() &&
                OverlapOnScreen(arrow.box, other.box, width, height))
                faults.push_back("arrow " + arrow.path + " " + Describe(arrow.box) + " lies over " + other.kind +
                                 " " + other.path + " " + Describe(other.box));
    }
    if (!any)
        faults.push_back("no arrow " + std::string(arrowPath) + " inside the screen");
}

// "apart:LABEL|MESH": some label of path LABEL is inside the screen, and none that is lies over the box of a
// drawn mesh of path MESH: a text that a model in the scene would hide.
void CheckApart(const std::vector<Item>& items, double width, double height, std::string_view pattern,
                std::vector<std::string>& faults) {
    const auto paths = PathPair(pattern, kApartPrefix, faults);
    if (!paths)
        return;
    bool any = false;
    for (const Item& label : items) {
        if (label.kind != "label" || !PathMatches(label.path, paths->first) ||
            !Inside(label.box, width, height))
            continue;
        any = true;
        for (const Item& mesh : items)
            if (mesh.kind == "mesh" && PathMatches(mesh.path, paths->second) &&
                OverlapOnScreen(label.box, mesh.box, width, height))
                faults.push_back("label " + label.path + " " + Describe(label.box) + " lies over mesh " +
                                 mesh.path + " " + Describe(mesh.box));
    }
    if (!any)
        faults.push_back("no label " + std::string(paths->first) + " inside the screen");
}

// The gun sight's ring round the aimed vehicle is drawn where that vehicle is in the scene, wherever it flies:
// like the scene's meshes, it is free space.
bool MarksTheScene(const Item& item) {
    return PathMatches(item.path, "GunSight/*/Target/*");
}

// A tutorial's character and message lie in free space: over no control, label or panel of the page
// (a backdrop across the screen, the scene's meshes and what marks a place in the scene are free space).
// Its arrows point at controls, so they may touch them.
void CheckTutorialsClear(const std::vector<Item>& items, double width, double height,
                         std::vector<std::string>& faults) {
    const auto drawn = [](const Item& item) {
        return item.kind == "label" || item.kind == "button" || item.kind == "toggle" ||
               item.kind == "frame" || item.kind == "sprite";
    };
    const Box screen{0, 0, width, height};
    for (const Item& part : items) {
        const std::string_view root = TutorialRoot(part.path);
        if (root.empty() || !drawn(part) || part.path.find("/ArrowPointer") != std::string::npos)
            continue;
        for (const Item& other : items) {
            if (!drawn(other) || !TutorialRoot(other.path).empty() || Backdrop(other.box, screen) ||
                MarksTheScene(other) || !OverlapOnScreen(part.box, other.box, width, height))
                continue;
            faults.push_back("tutorial's " + part.path + " " + Describe(part.box) + " lies over " +
                             other.kind + " " + other.path + " " + Describe(other.box));
        }
    }
}

// The attack arrows and their damage numbers turn about the screen's middle towards each attacker.
constexpr std::string_view kRing = "/AttackDirections/";

bool OnTheRing(const Item& item) {
    return item.path.find(kRing) != std::string::npos;
}

// What marks a place in the scene and goes where it goes: the markers over the vehicles, the pointers at them
// and the sights that follow the aim.
bool FollowsTheScene(const Item& item) {
    constexpr std::array<std::string_view, 3> kMarks{"/TankIndicators/", "/EnemyPointers/",
                                                     "DroneIndicators/"};
    if (MarksTheScene(item) || std::any_of(kMarks.begin(), kMarks.end(), [&](std::string_view mark) {
            return item.path.find(mark) != std::string::npos;
        }))
        return true;
    for (size_t start = 0; start < item.path.size();) {
        const size_t end = std::min(item.path.find('/', start), item.path.size());
        std::string name = item.path.substr(start, end - start);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (name.find("sight") != std::string::npos)
            return true;
        start = end + 1;
    }
    return false;
}

// What stays on the screen while the player fights on, which a hit's number must not hide: a sight's own
// text (it tells the gun's state, not a place in the scene), the warning to turn back into the battle area,
// the top panel's notice and the tutor's panel.
bool StaysForTheRing(const Item& item) {
    constexpr std::array<std::string_view, 3> kStaying{"/Notifier/lblOutOfMap", "/TopPanel/Notice/",
                                                       "/TutorPanel"};
    if (item.kind == "label" && !MarksTheScene(item) && item.path.find("GunSight/") != std::string::npos)
        return true;
    return std::any_of(kStaying.begin(), kStaying.end(),
                       [&](std::string_view part) { return item.path.find(part) != std::string::npos; });
}

// What a turning arrow may pass over: what follows the scene, a stick's knob under the finger, a box round
// the ring's middle (a scope, a swipe area, a tint), a tutorial's hints and arrows (its own rule keeps them
// clear) and the kill notices that come and go in the upper middle. Everything else stands where it stands at
// every direction of a hit.
bool FreeForTheRing(const Item& item, double middleX, double middleY) {
    constexpr std::array<std::string_view, 2> kPassing{"/Notifier/Notice/", kRing};
    if (StaysForTheRing(item))
        return false;
    if (item.kind == "mesh" || FollowsTheScene(item) || !TutorialRoot(item.path).empty() ||
        item.path.ends_with("/Knob") ||
        std::any_of(kPassing.begin(), kPassing.end(),
                    [&](std::string_view part) { return item.path.find(part) != std::string::npos; }))
        return true;
    const Box& b = item.box;
    return b.x0 <= middleX && middleX <= b.x1 && b.y0 <= middleY && middleY <= b.y1;
}

// Every arrow and number of the attack direction ring, turned about the screen's middle through every whole
// degree at its distance, lies over nothing but free space: a hit from any side leaves the battle screen's
// controls, counts and bars readable. A number stays upright; an arrow turns, so it is taken as the disc
// round its box.
void CheckRingClear(const std::vector<Item>& items, double width, double height,
                    std::vector<std::string>& faults) {
    constexpr double kPi = 3.14159265358979323846;
    const double mx = width / 2, my = height / 2;
    std::vector<const Item*> standing;
    std::vector<const Item*> parts;
    for (const Item& item : items) {
        if (OnTheRing(item) && (item.kind == "label" || item.kind == "sprite" || item.kind == "frame"))
            parts.push_back(&item);
        if (!FreeForTheRing(item, mx, my))
            standing.push_back(&item);
    }
    if (parts.empty())
        return;
    std::array<std::pair<double, double>, 360> turns;
    for (int degree = 0; degree < 360; ++degree) {
        const double angle = degree * kPi / 180;
        turns[static_cast<size_t>(degree)] = {std::sin(angle), -std::cos(angle)};
    }
    std::vector<std::pair<double, double>> places(turns.size());
    for (const Item* part : parts) {
        const Box& p = part->box;
        const double cx = (p.x0 + p.x1) / 2 - mx, cy = (p.y0 + p.y1) / 2 - my;
        const double radius = std::hypot(cx, cy);
        const double halfWidth = (p.x1 - p.x0) / 2, halfHeight = (p.y1 - p.y0) / 2;
        const bool upright = part->kind == "label";
        const double reach = std::hypot(halfWidth, halfHeight);
        for (size_t degree = 0; degree < turns.size(); ++degree)
            places[degree] = {mx + radius * turns[degree].first, my + radius * turns[degree].second};
        for (const Item* other : standing) {
            const Box& o = other->box;
            for (size_t degree = 0; degree < places.size(); ++degree) {
                const auto [x, y] = places[degree];
                bool over = false;
                if (upright) {
                    over = OverlapOnScreen({x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight}, o,
                                           width, height);
                } else {
                    const double nx = std::clamp(x, o.x0, o.x1), ny = std::clamp(y, o.y0, o.y1);
                    over = std::hypot(x - nx, y - ny) < reach - kSlack;
                }
                if (over) {
                    faults.push_back("attack direction's " + part->kind + " " + part->path + " " + Describe(p) +
                                     ", turned to " + std::to_string(degree) + " degrees, lies over " +
                                     other->kind + " " + other->path + " " + Describe(o));
                    break;
                }
            }
        }
    }
}

}  // namespace

bool PathMatches(std::string_view path, std::string_view pattern) {
    if (pattern.empty())
        return false;
    for (size_t start = 0; start <= path.size(); ++start) {
        if ((start == 0 || path[start - 1] == '/') && GlobMatches(path.substr(start), pattern))
            return true;
    }
    return false;
}

std::optional<Pixels> ReadPng(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    Pixels pixels{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) || pixels.width <= 0 ||
        pixels.height <= 0 || static_cast<long>(pixels.width) * pixels.height > kMaxPixels) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    pixels.rgb.reserve(static_cast<size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        pixels.rgb.insert(pixels.rgb.end(), line, line + pixels.width);
    }
    for (std::uint32_t& pixel : pixels.rgb)
        pixel &= 0xFFFFFFU;
    cairo_surface_destroy(surface);
    return pixels;
}

bool IsShadeOf(std::uint32_t pixel, std::uint32_t colour) {
    const auto channels = [](std::uint32_t rgb) {
        return std::array<double, 3>{static_cast<double>(rgb >> 16U & 0xFFU),
                                     static_cast<double>(rgb >> 8U & 0xFFU),
                                     static_cast<double>(rgb & 0xFFU)};
    };
    const std::array<double, 3> p = channels(pixel), c = channels(colour);
    const double length = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    if (length == 0 || std::max({p[0], p[1], p[2]}) < kDarkest)
        return false;
    const double shade = (p[0] * c[0] + p[1] * c[1] + p[2] * c[2]) / length;
    if (shade < 0.1 || (shade - 1) * std::max({c[0], c[1], c[2]}) > kChannelSlack)
        return false;
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(p[i] - shade * c[i]) > kChannelSlack)
            return false;
    return true;
}

std::vector<std::string> CheckPicture(const std::string& text, const std::vector<std::string>& buttons,
                                      const Pixels* pixels) {
    double width = 0, height = 0;
    std::vector<Item> items;
    std::string caption;
    if (!ReadList(text, width, height, items, caption))
        return {"not a list of drawn items"};
    std::vector<std::string> faults;
    for (const std::string& pattern : buttons) {
        if (pattern.starts_with(kColumnPrefix)) {
            CheckColumn(items, width, height, pattern, faults);
            continue;
        }
        if (pattern.starts_with(kBesidePrefix)) {
            CheckBeside(items, width, height, pattern, faults);
            continue;
        }
        if (pattern.starts_with(kApartPrefix)) {
            CheckApart(items, width, height, pattern, faults);
            continue;
        }
        if (pattern == kSceneHidden) {
            CheckSceneHidden(items, faults);
            continue;
        }
        if (pattern.starts_with(kMeshPrefix) || pattern.starts_with(kColourPrefix)) {
            CheckMesh(items, width, height, pattern, pixels, faults);
            continue;
        }
        if (pattern.starts_with(kLabelPrefix) || pattern.starts_with(kSpritePrefix)) {
            CheckShown(items, width, height, pattern, faults);
            continue;
        }
        bool shown = false;
        std::string outside;
        for (const Item& item : items) {
            if ((item.kind != "button" && item.kind != "toggle") || !PathMatches(item.path, pattern))
                continue;
            if (!Inside(item.box, width, height)) {
                outside = item.path + " at " + Describe(item.box);
                continue;
            }
            shown = true;
            if (item.text.empty())
                faults.push_back("button " + item.path + " shows no text");
        }
        if (!shown)
            faults.push_back("no button " + pattern + " inside the screen" +
                             (outside.empty() ? "" : " (" + outside + ")"));
    }
    // Two controls over each other are two pages at once or a page laid out wrong; a control within another
    // (a toggle round its label's button) is one control.
    std::vector<const Item*> controls;
    for (const Item& item : items)
        if ((item.kind == "button" || item.kind == "toggle") && Inside(item.box, width, height))
            controls.push_back(&item);
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (OverlapOnScreen(controls[i]->box, controls[j]->box, width, height) &&
                !Contains(controls[i]->box, controls[j]->box) &&
                !Contains(controls[j]->box, controls[i]->box))
                faults.push_back("buttons " + controls[i]->path + " " + Describe(controls[i]->box) + " and " +
                                 controls[j]->path + " " + Describe(controls[j]->box) + " overlap");
    CheckTutorialsClear(items, width, height, faults);
    CheckRingClear(items, width, height, faults);
    // Two attackers in one direction put their numbers over each other, and a marker goes where its vehicle
    // flies, over the numbers too: no layout can keep those apart.
    std::vector<const Item*> labels;
    for (const Item& item : items)
        if (item.kind == "label")
            labels.push_back(&item);
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (OverlapOnScreen(labels[i]->box, labels[j]->box, width, height) &&
                (MarkerOf(labels[i]->path).empty() || MarkerOf(labels[j]->path).empty() ||
                 MarkerOf(labels[i]->path) == MarkerOf(labels[j]->path)) &&
                !(OnTheRing(*labels[i]) && (OnTheRing(*labels[j]) || FollowsTheScene(*labels[j]))) &&
                !(OnTheRing(*labels[j]) && FollowsTheScene(*labels[i])))
                faults.push_back("labels " + labels[i]->path + " \"" + labels[i]->text + "\" " +
                                 Describe(labels[i]->box) + " and " + labels[j]->path + " \"" +
                                 labels[j]->text + "\" " + Describe(labels[j]->box) + " overlap");
    for (const Item* label : labels)
        for (const Item& box : items)
            if (OnEdgeOf(*label, box, width, height))
                faults.push_back("label " + label->path + " \"" + label->text + "\" " + Describe(label->box) +
                                 " sits on the edge of " + box.path + " " + Describe(box.box));
    return faults;
}

std::vector<std::string> CheckFolder(const std::string& folder, const std::vector<PageRule>& rules) {
    // Caption -> (file name, list), in the order of the names, which is the order the pictures were taken in.
    std::map<std::string, std::map<std::string, std::string>> byCaption;
    std::vector<std::string> faults;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= kListSuffix.size() || !name.ends_with(kListSuffix))
            continue;
        std::string text;
        double width = 0, height = 0;
        std::vector<Item> items;
        std::string caption;
        if (!ReadFile(it->path(), text)) {
            faults.push_back(name + ": not a list of drawn items");
            continue;
        }
        const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        if (IsPlanList(document)) {
            if (!ReadPlanList(document))
                faults.push_back(name + ": not a whole picture from above");
            continue;
        }
        if (!ReadList(text, width, height, items, caption)) {
            faults.push_back(name + ": not a list of drawn items");
            continue;
        }
        byCaption[caption][name] = std::move(text);
    }
    if (error)
        return {"cannot read " + folder + ": " + error.message()};
    for (const PageRule& rule : rules) {
        auto found = byCaption.find(rule.caption);
        if (found == byCaption.end()) {
            faults.push_back("no picture captioned \"" + rule.caption + "\"");
            continue;
        }
        const bool coloured =
            std::any_of(rule.buttons.begin(), rule.buttons.end(),
                        [](const std::string& pattern) { return pattern.starts_with(kColourPrefix); });
        std::vector<std::string> pictureFaults;
        bool passed = false;
        for (const auto& [name, text] : found->second) {
            const std::optional<Pixels> pixels =
                coloured ? ReadPng((std::filesystem::path(folder) /
                                    (name.substr(0, name.size() - kListSuffix.size()) + ".png"))
                                       .string())
                         : std::nullopt;
            const std::vector<std::string> own =
                CheckPicture(text, rule.buttons, pixels ? &*pixels : nullptr);
            passed = passed || own.empty();
            for (const std::string& fault : own)
                pictureFaults.push_back(name + " (" + rule.caption + "): " + fault);
        }
        if (!rule.some || !passed)
            faults.insert(faults.end(), pictureFaults.begin(), pictureFaults.end());
    }
    return faults;
}

bool ParseRule(std::string_view text, PageRule& rule) {
    constexpr std::string_view kSome = "some:";
    rule.some = text.starts_with(kSome);
    if (rule.some)
        text.remove_prefix(kSome.size());
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return false;
    rule.caption = std::string(text.substr(0, equals));
    rule.buttons.clear();
    std::string_view rest = text.substr(equals + 1);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view pattern = rest.substr(0, comma);
        if (pattern.empty())
            return false;
        rule.buttons.emplace_back(pattern);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (comma != std::string_view::npos && rest.empty())
            return false;
    }
    return true;
}

}  // namespace deepreign::pictures
