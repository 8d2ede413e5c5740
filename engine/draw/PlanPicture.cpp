/*
 * Draws a plan of areas and marks as a PNG and writes a JSON listing of the drawn items beside it.
 * Write first checks the names and the area, then fits the world into the picture, paints
 * background, areas, marks and caption in that order, and saves the picture before the listing.
 * The same Projection places the shapes and fills the listing's boxes, so a box is in picture
 * pixels and can be matched to the image. Neither file may exist beforehand. Each failure goes
 * through Fail, which logs the reason and returns false.
 */
#include "engine/draw/PlanPicture.h"

#include <cairo.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/draw/ScreenCapture.h"

namespace engine::draw {
namespace {

constexpr int kMaxSide = 4096;
constexpr size_t kMaxItems = 4096;
constexpr size_t kMaxText = 256;
constexpr const char* kFace = "sans-serif";
// Blank pixels on each of the four sides, so the map's size takes off twice this value.
constexpr double kMargin = 24;

double Unit(float value) {
    return std::clamp(static_cast<double>(value), 0.0, 1.0);
}

void SetColor(cairo_t* cr, Color color) {
    cairo_set_source_rgba(cr, Unit(color.r), Unit(color.g), Unit(color.b), Unit(color.a));
}

// The limit counts bytes, not characters, so the cut can fall inside a multi-byte character.
std::string Bounded(const std::string& text) {
    return text.size() > kMaxText ? text.substr(0, kMaxText) : text;
}

// World x and z to picture pixels, north up.
struct Projection {
    Vector2 min;
    double scale = 1;
    double height = 0;

    double X(float x) const { return kMargin + (x - min.x) * scale; }
    // World z grows upwards and picture y downwards, so z is subtracted from the bottom edge. With
    // height 548, scale 10 and min.y 0, z 0 lands at 524 and z 50 at 24.
    double Y(float z) const { return height - kMargin - (z - min.y) * scale; }
};

// An absolute name is kept. A relative one goes under the capture folder, or under the persistent
// data path when no capture folder is set; if both are empty it stays relative to the working
// directory.
std::filesystem::path Resolve(const std::string& filename) {
    std::filesystem::path path(filename);
    if (path.is_relative()) {
        const std::string& base =
            ScreenCapture::folder().empty() ? Application::persistentDataPath() : ScreenCapture::folder();
        if (!base.empty())
            path = std::filesystem::path(base) / path;
    }
    return path;
}

bool Fail(const std::filesystem::path& path, const std::string& why) {
    Debug::LogError("Plan picture '" + path.string() + "' not written: " + why + ".");
    return false;
}

// Cairo calls this for each piece of the PNG. A short write becomes an error status, which ends
// the writing and comes back from the stream call in Write.
cairo_status_t WritePart(void* file, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                                 : CAIRO_STATUS_WRITE_ERROR;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    // The x mode makes opening fail when the file exists, so nothing is overwritten.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close is tested first so that it happens even after a short write. It can fail by
    // itself, as buffered data may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

// Leaves an arrow-shaped path for the caller to fill. The heading is in degrees, clockwise from
// north: 0 points up and 90 points right, because cairo's y axis runs down.
void Arrow(cairo_t* cr, double x, double y, double length, float heading) {
    const double turn = heading * std::numbers::pi / 180;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, 0, -length / 2);
    cairo_line_to(cr, length * 0.3, length / 2);
    // Lies nearer the tip than the two rear corners, which gives the arrow its notched tail.
    cairo_line_to(cr, 0, length * 0.3);
    cairo_line_to(cr, -length * 0.3, length / 2);
    cairo_close_path(cr);
    // Restoring undoes the move and the turn but keeps the path, so the outline is later stroked
    // in plain picture pixels.
    cairo_restore(cr);
}

}  // namespace

bool PlanPicture::Write(const std::string& filename, const Plan& plan, int side) {
    const std::filesystem::path path = Resolve(filename);
    if (filename.empty())
        return Fail(path, "no file name");
    const float worldWidth = plan.worldMax.x - plan.worldMin.x;
    const float worldDepth = plan.worldMax.y - plan.worldMin.y;
    // Written as negations so that a NaN size is refused along with zero and negative ones.
    if (!(worldWidth > 0) || !(worldDepth > 0))
        return Fail(path, "the plan covers no area");
    // The lower bound keeps the drawing area positive: 64 less two margins of 24 leaves 16 pixels.
    side = std::clamp(side, 64, kMaxSide);
    // The longer world side fills the space between the margins and the other follows. For a world
    // of 100 by 50 and side 1048, the scale is 1000 / 100 = 10 and the picture is 1048 by 548.
    const double scale = (side - 2 * kMargin) / std::max(worldWidth, worldDepth);
    const int width = static_cast<int>(std::ceil(worldWidth * scale + 2 * kMargin));
    const int height = static_cast<int>(std::ceil(worldDepth * scale + 2 * kMargin));
    const Projection at{plan.worldMin, scale, static_cast<double>(height)};

    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return Fail(path, error.message());
    const std::filesystem::path itemsPath = ScreenCapture::ItemsPathOf(path.string());
    // Checked before anything is drawn, so an existing listing stops the call before a picture is
    // made.
    if (std::filesystem::exists(itemsPath, error))
        return Fail(itemsPath, "the file exists already");

    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> owner(cairo_create(surface.get()), &cairo_destroy);
    cairo_t* cr = owner.get();
    SetColor(cr, plan.background);
    cairo_paint(cr);
    SetColor(cr, plan.mapColor);
    cairo_rectangle(cr, at.X(plan.worldMin.x), at.Y(plan.worldMax.y), worldWidth * scale, worldDepth * scale);
    cairo_fill(cr);

    using Json = nlohmann::ordered_json;
    Json items = Json::array();
    bool truncated = false;
    // Caps the listing, not the drawing: items past the limit are still painted, and the flag
    // records that the listing is cut. Areas are listed first, so they take up the room before the
    // marks.
    const auto list = [&](Json entry) {
        if (items.size() < kMaxItems)
            items.push_back(std::move(entry));
        else
            truncated = true;
    };
    for (const PlanArea& area : plan.areas) {
        const double x0 = at.X(area.min.x), x1 = at.X(area.max.x);
        // The area's largest z gives the top edge, since the projection turns the axis round.
        const double y0 = at.Y(area.max.y), y1 = at.Y(area.min.y);
        SetColor(cr, area.color);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        // Keeps the path, which the stroke below needs for the outline.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        list({{"kind", Bounded(area.kind)}, {"path", Bounded(area.path)}, {"box", {x0, y0, x1, y1}}});
    }
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    for (const PlanMark& mark : plan.marks) {
        const double x = at.X(mark.position.x);
        const double y = at.Y(mark.position.y);
        // A sized mark scales with the map but never below 10 pixels: at scale 10, size 3 gives 30
        // and size 0.5 gives 10 rather than 5. A mark without a size is a dot 6 pixels wide.
        const double length = mark.size > 0 ? std::max(10.0, mark.size * scale) : 6;
        // Showing text leaves a current point behind, and the arc would draw a line from it to the
        // next dot.
        cairo_new_path(cr);
        if (mark.size > 0)
            Arrow(cr, x, y, length, mark.heading);
        else
            cairo_arc(cr, x, y, length / 2, 0, 2 * std::numbers::pi);
        SetColor(cr, mark.color);
        cairo_fill_preserve(cr);
        // White and two pixels wide for an outlined mark, black and one pixel wide for the others.
        cairo_set_source_rgba(cr, mark.outlined ? 1 : 0, mark.outlined ? 1 : 0, mark.outlined ? 1 : 0, 0.9);
        cairo_set_line_width(cr, mark.outlined ? 2 : 1);
        cairo_stroke(cr);
        if (!mark.text.empty()) {
            const std::string text = Bounded(mark.text);
            // The text is drawn twice, first dark and one pixel down and right, then white on top,
            // so that it stands out on light colors as well.
            cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
            cairo_move_to(cr, x + length / 2 + 4 + 1, y + 4 + 1);
            cairo_show_text(cr, text.c_str());
            SetColor(cr, Color{1, 1, 1, 1});
            cairo_move_to(cr, x + length / 2 + 4, y + 4);
            cairo_show_text(cr, text.c_str());
        }
        Json entry{{"kind", Bounded(mark.kind)}, {"path", Bounded(mark.path)}};
        if (!mark.text.empty())
            entry["text"] = Bounded(mark.text);
        // A square around the mark's center. It ignores the heading and does not include the
        // label.
        entry["box"] = {x - length / 2, y - length / 2, x + length / 2, y + length / 2};
        entry["world"] = {mark.position.x, mark.position.y};
        entry["heading"] = mark.heading;
        list(std::move(entry));
    }
    if (!plan.caption.empty()) {
        cairo_set_font_size(cr, 16);
        cairo_set_source_rgba(cr, 1, 0.85, 0.3, 1);
        cairo_move_to(cr, 6, 18);
        cairo_show_text(cr, Bounded(plan.caption).c_str());
    }
    cairo_surface_flush(surface.get());

    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
        return Fail(path, errno == EEXIST ? "the file exists already" : std::strerror(errno));
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), &WritePart, file);
    // Closed before either result is looked at, so the file is not left open when writing failed.
    const bool closed = std::fclose(file) == 0;
    if (status != CAIRO_STATUS_SUCCESS || !closed) {
        // The exclusive open above succeeded, so what is removed here is the file this call
        // created.
        std::filesystem::remove(path, error);
        return Fail(path, status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : "closing failed");
    }
    Json document{{"caption", Bounded(plan.caption)},
                  {"world", {plan.worldMin.x, plan.worldMin.y, plan.worldMax.x, plan.worldMax.y}},
                  {"picture", {width, height}}};
    if (truncated)
        document["truncated"] = true;
    document["items"] = std::move(items);
    // The replace handler puts a substitute for invalid UTF-8, such as a character cut by Bounded,
    // where the default handler would throw.
    if (!WriteText(itemsPath, document.dump(1, ' ', false, Json::error_handler_t::replace) + "\n")) {
        // The picture is not kept when its listing could not be written.
        std::filesystem::remove(path, error);
        return Fail(itemsPath, "writing failed");
    }
    return true;
}

}  // namespace engine::draw
