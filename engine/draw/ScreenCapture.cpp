#include "engine/draw/ScreenCapture.h"

#include <cairo.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/assets/Content.h"
#include "engine/assets/PngReader.h"
#include "engine/assets/PngWriter.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Utf8.h"
#include "engine/math/Mathf.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/SpriteFromTexture.h"
#include "engine/ui/TiledSprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICamera.h"

namespace engine::draw {
namespace {

using Surface = std::shared_ptr<cairo_surface_t>;

struct State {
    std::string folder;
    // The sprites' pictures by path, read once; null for one that could not be read.
    std::map<std::string, Surface> images;
    // Those of them without a see-through pixel.
    std::set<std::string> opaque;
};

// A picture file larger than these is no sprite's.
constexpr size_t kMaxImageBytes = size_t{4} << 20U;
constexpr int kMaxImageSide = 4096;

// Past this a picture would take gigabytes.
constexpr int kMaxSide = 16384;
// What the list of drawn items holds at most, and its texts and paths each; a list cut short says so.
constexpr size_t kMaxItems = 4096;
constexpr size_t kMaxItemText = 512;
// How far in front of and behind an interface camera its widgets are seen, in its world units.
constexpr float kInterfaceDepth = 1000;
constexpr const char* kFace = "sans-serif";
// What lies behind the interface and the scene's meshes.
constexpr Color kBackground{0.11F, 0.13F, 0.16F, 1.0F};
constexpr const char* kSkyTint = "_Tint";
// A mesh whose material gives no colour.
constexpr Color kMeshColor{0.62F, 0.64F, 0.66F, 1.0F};
constexpr const char* kMainColor = "_Color";
// What a painted material takes its pattern from.
constexpr const char* kMaskTexture = "_MaskTex";
constexpr const char* kPaintColors[3] = {"_Color1", "_Color2", "_Color3"};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    bool empty() const { return width() <= 0 || height() <= 0; }
    void Encapsulate(const Box& other) {
        if (other.empty())
            return;
        if (empty()) {
            *this = other;
            return;
        }
        x0 = std::min(x0, other.x0);
        y0 = std::min(y0, other.y0);
        x1 = std::max(x1, other.x1);
        y1 = std::max(y1, other.y1);
    }
};

double Clamp01(float value) {
    return std::clamp(static_cast<double>(value), 0.0, 1.0);
}

void SetColor(cairo_t* cr, Color color, double alpha = 1.0) {
    cairo_set_source_rgba(cr, Clamp01(color.r), Clamp01(color.g), Clamp01(color.b), Clamp01(color.a) * alpha);
}

// Dark text on light, opaque colours; light text otherwise, where the dark background shows through.
Color ContrastOf(Color color) {
    const double luminance = 0.299 * Clamp01(color.r) + 0.587 * Clamp01(color.g) + 0.114 * Clamp01(color.b);
    return luminance > 0.5 && color.a >= 0.5F ? Color{0.05F, 0.05F, 0.05F, 1.0F} : Color{1, 1, 1, 1};
}

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// The font size at which `text` is at most `maxWidth` wide, `size` at most.
double FittingSize(cairo_t* cr, const std::string& text, double size, double maxWidth) {
    cairo_set_font_size(cr, size);
    const double width = TextWidth(cr, text);
    if (width > maxWidth && width > 0)
        size *= maxWidth / width;
    cairo_set_font_size(cr, size);
    return size;
}

struct Line {
    size_t start = 0;
    size_t length = 0;
};

std::vector<Line> LinesOf(std::string_view text) {
    std::vector<Line> lines;
    if (text.empty())
        return lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back({start, (end == std::string_view::npos ? text.size() : end) - start});
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

// What a picture shows, in screen pixels from the upper left corner, for a test to read.
struct Item {
    const char* kind = "";
    std::string path;
    std::string text;
    Box box;
    bool enabled = true;
    // Meshes only: how far the camera looks to reach the mesh's farthest corner.
    std::optional<double> depth;
    // Sprites and frames: the sprite of its collection that it shows.
    std::string sprite;
    // Meshes only: the mask texture its material is painted with.
    std::string pattern;
};

std::string Bounded(const std::string& text) {
    return CutAtCharacter(text, kMaxItemText);
}

bool Opaque(cairo_surface_t* image) {
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, data + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * 4,
                        sizeof pixel);
            if ((pixel >> 24U) != 0xFFU)
                return false;
        }
    }
    return true;
}

// The PNG picture at a resources path (without ".png"); null, with an error line the first time, when
// there is none.
cairo_surface_t* Image(const std::string& path) {
    auto& images = Live<State>().images;
    if (auto found = images.find(path); found != images.end())
        return found->second.get();
    Surface& slot = images[path];
    std::string data;
    const std::string file = "resources/" + path + ".png";
    if (!Content::ReadFile(file, data) || data.size() > kMaxImageBytes) {
        Debug::LogError("Sprite picture '" + file + "' not read.");
        return nullptr;
    }
    Surface image(ReadPng(data), &cairo_surface_destroy);
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(image.get()) > kMaxImageSide ||
        cairo_image_surface_get_height(image.get()) > kMaxImageSide) {
        Debug::LogError("Sprite picture '" + file + "' is no PNG picture.");
        return nullptr;
    }
    if (cairo_image_surface_get_format(image.get()) == CAIRO_FORMAT_RGB24 || Opaque(image.get()))
        Live<State>().opaque.insert(path);
    slot = std::move(image);
    return slot.get();
}

bool IsOpaqueImage(const std::string& path) {
    return Image(path) != nullptr && Live<State>().opaque.contains(path);
}

// A part of a texture's pixels as a picture, rows from the top; the region counts from the top-left corner.
Surface TexturePicture(const Texture2D& texture, const ui::SpriteRegion& region) {
    if (region.width <= 0 || region.height <= 0)
        return nullptr;
    Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, region.width, region.height),
                    &cairo_surface_destroy);
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    WritePremultipliedRows(texture, region.x, region.y, region.width, region.height,
                           cairo_image_surface_get_data(picture.get()),
                           cairo_image_surface_get_stride(picture.get()));
    cairo_surface_mark_dirty(picture.get());
    return picture;
}

Surface TexturePicture(const Texture2D& texture) {
    return TexturePicture(texture, ui::SpriteRegion{0, 0, texture.width(), texture.height()});
}

// Each widget is drawn through the interface camera that renders its layer; widgets of layers that no
// camera renders are not drawn.
class Painter {
public:
    // Pixel reads want no list of what was drawn.
    Painter(cairo_t* cr, double scale, bool listed) : cr_(cr), scale_(scale), listed_(listed) {}

    const std::vector<Item>& items() const { return items_; }
    bool truncated() const { return truncated_; }

    // Where an opaque picture lies on the screen, if the widget is one.
    std::optional<Box> OpaqueBox(const ui::Widget& widget) const {
        const auto* sprite = dynamic_cast<const ui::Sprite*>(&widget);
        const ui::SpriteDefinition* definition = sprite ? sprite->CurrentSprite() : nullptr;
        const ui::UICamera* camera = ui::UICamera::FindCameraForLayer(widget.gameObject()->layer());
        if (!definition || !definition->art || !camera || !WithinDepth(*camera, widget) ||
            sprite->color().a < 1 || widget.alpha() < 1)
            return std::nullopt;
        const ui::SpriteArt& art = *definition->art;
        if (art.image.empty() ? art.fill.a < 1 : !IsOpaqueImage(art.image))
            return std::nullopt;
        return ToPicture(*camera, widget.WorldBounds());
    }

    // An opaque picture over the whole screen (a loading page) hides the scene as well.
    bool CoversScreen(const ui::Widget& widget) const {
        const std::optional<Box> box = OpaqueBox(widget);
        const double slack = scale_;
        return box && box->x0 <= slack && box->y0 <= slack && box->x1 >= Screen::width() * scale_ - slack &&
               box->y1 >= Screen::height() * scale_ - slack;
    }

    // Whether the widget lies wholly within the box, to the picture's pixel.
    bool Within(const ui::Widget& widget, const Box& cover) const {
        const ui::UICamera* camera = ui::UICamera::FindCameraForLayer(widget.gameObject()->layer());
        if (!camera)
            return false;
        const Box box = ToPicture(*camera, widget.WorldBounds());
        const double slack = scale_;
        return box.x0 >= cover.x0 - slack && box.y0 >= cover.y0 - slack && box.x1 <= cover.x1 + slack &&
               box.y1 <= cover.y1 + slack;
    }
    bool Covered(const ui::Widget& widget) const { return covered_.contains(&widget); }
    void Cover(const ui::Widget& widget) { covered_.insert(&widget); }

    void Widget(const ui::Widget& widget) {
        const ui::UICamera* camera = ui::UICamera::FindCameraForLayer(widget.gameObject()->layer());
        if (!camera || !WithinDepth(*camera, widget))
            return;
        const Box box = ToPicture(*camera, widget.WorldBounds());
        if (auto* label = dynamic_cast<const ui::Label*>(&widget)) {
            if (Label(*label, box))
                Record("label", *widget.transform(), label->PlainText(), box, true);
        } else if (box.empty()) {
            return;
        } else if (auto* sprite = dynamic_cast<const ui::Sprite*>(&widget)) {
            const auto* fromTexture = widget.gameObject()->GetComponent<ui::SpriteFromTexture>();
            if (const Texture2D* texture = fromTexture ? fromTexture->builtTexture() : nullptr) {
                if (const Surface picture = TexturePicture(*texture))
                    Picture(picture.get(), box, sprite->color(), QuarterTurns(*widget.transform()));
                Record("sprite", *widget.transform(), {}, box, true, std::nullopt, texture->name());
                return;
            }
            const ui::SpriteDefinition* definition = sprite->CurrentSprite();
            const ui::SpriteCollection* collection = sprite->Collection();
            if (const Texture2D* texture = collection ? collection->texture() : nullptr;
                texture != nullptr && definition != nullptr && definition->region) {
                if (const Surface picture = TexturePicture(*texture, *definition->region))
                    Picture(picture.get(), box, sprite->color(), QuarterTurns(*widget.transform()));
                Record("sprite", *widget.transform(), {}, box, true, std::nullopt, sprite->spriteName());
                return;
            }
            const ui::SpriteArt* art = definition && definition->art ? &*definition->art : nullptr;
            const bool frame = !art && dynamic_cast<const ui::SlicedSprite*>(sprite) != nullptr;
            if (art)
                Art(*sprite, *art, box);
            else if (frame)
                Frame(*sprite, box);
            else
                Sprite(*sprite, box);
            Record(frame ? "frame" : "sprite", *widget.transform(), {}, box, true, std::nullopt,
                   sprite->spriteName());
        } else {
            Outline(widget, box);
            Record("widget", *widget.transform(), {}, box, true);
        }
    }

    // The scene as the camera sees it: each shown mesh as its box, the faces turned to the camera cut at
    // the near and far planes, far meshes first; nearer faces are lighter.
    void SceneMeshes(const Camera& camera) {
        std::vector<Mesh> meshes;
        for (const MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
            if (renderer->enabled() && camera.Renders(renderer->gameObject()->layer()))
                Project(camera, *renderer, meshes);
        }
        std::stable_sort(meshes.begin(), meshes.end(),
                         [](const Mesh& a, const Mesh& b) { return a.depth > b.depth; });
        for (const Mesh& mesh : meshes) {
            const Material* painted = PaintedMaterial(*mesh.renderer);
            cairo_pattern_t* pattern = painted ? MaskPattern(*painted, mesh.box) : nullptr;
            for (const Face& face : mesh.faces)
                Fill(face, camera.farClipPlane(), pattern);
            if (pattern)
                cairo_pattern_destroy(pattern);
            Record("mesh", *mesh.renderer->transform(), {}, mesh.box, true, mesh.depth, {},
                   pattern ? painted->GetTexture(kMaskTexture)->name() : std::string());
        }
    }

    void Button(const ui::Button& button) {
        Control(*button.gameObject(), "button", button.enabled(),
                button.enabled() ? "button" : "button (off)");
    }

    // A toggle that is no button as well; the tag says when it is on.
    void Toggle(const ui::ToggleButton& toggle) {
        if (toggle.gameObject()->GetComponent<ui::Button>())
            return;
        Control(*toggle.gameObject(), "toggle", toggle.enabled(),
                !toggle.enabled() ? "toggle (off)"
                : toggle.isOn()   ? "toggle (on)"
                                  : "toggle");
    }

private:
    struct Face {
        std::vector<Vector2> corners;
        // Along the camera's view, on average, and how much light the face catches (1 at most).
        double depth = 0;
        double light = 1;
        Color color;
        bool edged = true;
    };
    struct Mesh {
        const MeshRenderer* renderer = nullptr;
        double depth = 0;
        Box box;
        std::vector<Face> faces;
    };

    // Corner i of a box has bit 0 for +x, bit 1 for +y and bit 2 for +z; each face goes round its four.
    static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    static constexpr int kFaceAxis[6] = {0, 0, 1, 1, 2, 2};

    // Keeps the part of a polygon (in the camera's axes) where `inside` holds, cutting its edges at
    // z = `plane`.
    template <typename Inside>
    static std::vector<Vector3> Cut(const std::vector<Vector3>& polygon, float plane, Inside inside) {
        std::vector<Vector3> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vector3& a = polygon[i];
            const Vector3& b = polygon[(i + 1) % polygon.size()];
            if (inside(a))
                kept.push_back(a);
            if (inside(a) != inside(b)) {
                const float t = (plane - a.z) / (b.z - a.z);
                Vector3 cut = a + (b - a) * t;
                // On a long edge the sum misses the plane by more than the near plane's distance.
                cut.z = plane;
                kept.push_back(cut);
            }
        }
        return kept;
    }

    // Onto the picture, cut at the near and far planes; false when nothing of it is left.
    bool Flatten(const Camera& camera, std::vector<Vector3> polygon, Face& face, Mesh& mesh) const {
        const float nearPlane = camera.nearClipPlane();
        const float farPlane = camera.farClipPlane();
        polygon = Cut(polygon, nearPlane, [nearPlane](const Vector3& v) { return v.z >= nearPlane; });
        polygon = Cut(polygon, farPlane, [farPlane](const Vector3& v) { return v.z <= farPlane; });
        if (polygon.size() < 3)
            return false;
        const double height = Screen::height();
        for (const Vector3& v : polygon) {
            const Vector3 screen = camera.WorldToScreenPoint(camera.CameraToWorldPoint(v));
            const Vector2 at(static_cast<float>(screen.x * scale_), static_cast<float>((height - screen.y) * scale_));
            face.corners.push_back(at);
            face.depth += v.z / static_cast<double>(polygon.size());
            mesh.box = mesh.faces.empty() && face.corners.size() == 1
                           ? Box{at.x, at.y, at.x, at.y}
                           : Box{std::min<double>(mesh.box.x0, at.x), std::min<double>(mesh.box.y0, at.y),
                                 std::max<double>(mesh.box.x1, at.x), std::max<double>(mesh.box.y1, at.y)};
        }
        return true;
    }

    // Keeps a mesh that shows on the picture.
    void Keep(Mesh&& mesh, std::vector<Mesh>& meshes) const {
        const Box screen{0, 0, Screen::width() * scale_, Screen::height() * scale_};
        if (mesh.faces.empty() || mesh.box.x1 < screen.x0 || mesh.box.x0 > screen.x1 || mesh.box.y1 < screen.y0 ||
            mesh.box.y0 > screen.y1)
            return;
        meshes.push_back(std::move(mesh));
    }

    // A model drawn in its renderer's mesh box (which the rest of the engine takes for the mesh), each triangle
    // shaded by how it faces the light. Its parts stand on one another, as a ship's do, and a camera above
    // them sees the lower ones covered by those on top: lower parts first, parts at one height far ones
    // first; within a convex part only the faces turned to the camera show.
    void ProjectModel(const Camera& camera, const MeshRenderer& renderer, const engine::Mesh& model,
                      std::vector<Mesh>& meshes) const {
        const Bounds& box = renderer.meshBounds();
        const Vector3 modelSize = model.bounds.size();
        const auto fit = [](float boxSide, float modelSide) { return modelSide > 0 ? boxSide / modelSide : 1.0F; };
        const Vector3 stretch(fit(box.size().x, modelSize.x), fit(box.size().y, modelSize.y),
                              fit(box.size().z, modelSize.z));
        const Transform& transform = *renderer.transform();
        const auto place = [&](Vector3 point) {
            return transform.TransformPoint(box.center() + Vector3::Scale(point - model.bounds.center(), stretch));
        };
        const Color tint = MeshColor(renderer, Color::white());
        const Vector3 light = Vector3(-0.4F, 1.0F, -0.3F).normalized();
        const Vector3 eye = camera.transform()->position();
        struct Part {
            const MeshPart* part;
            double base;
            double depth;
        };
        std::vector<Part> order;
        for (const MeshPart& part : model.parts) {
            const Vector3 centre = camera.WorldToCameraPoint(place(part.bounds.center()));
            order.push_back({&part, part.bounds.min().y, centre.z});
        }
        std::stable_sort(order.begin(), order.end(), [](const Part& a, const Part& b) {
            return a.base != b.base ? a.base < b.base : a.depth > b.depth;
        });
        Mesh mesh{&renderer, -Mathf::Infinity, {}, {}};
        for (const Part& part : order) {
            for (const MeshTriangle& triangle : part.part->triangles) {
                Vector3 world[3];
                std::vector<Vector3> polygon;
                for (int k = 0; k < 3; ++k) {
                    world[k] = place(triangle.corners[k]);
                    polygon.push_back(camera.WorldToCameraPoint(world[k]));
                    mesh.depth = std::max<double>(mesh.depth, polygon.back().z);
                }
                const Vector3 normal = Vector3::Cross(world[1] - world[0], world[2] - world[0]);
                const Vector3 toEye = camera.orthographic() ? camera.transform()->forward() * -1.0F : eye - world[0];
                if (normal.sqrMagnitude() <= 0 || Vector3::Dot(normal, toEye) <= 0)
                    continue;
                Face face;
                face.light = 0.45 + 0.55 * std::max(0.0F, Vector3::Dot(normal.normalized(), light));
                face.color = triangle.color * tint;
                face.edged = false;
                if (Flatten(camera, std::move(polygon), face, mesh))
                    mesh.faces.push_back(std::move(face));
            }
        }
        if (std::isfinite(mesh.depth) && mesh.depth > camera.nearClipPlane())
            Keep(std::move(mesh), meshes);
    }

    // A mesh a script built, drawn as its triangles where they lie in the object's space, far ones first;
    // only their sides turned to the camera show. Vertex colours tint the material's.
    void ProjectBuilt(const Camera& camera, const MeshRenderer& renderer, const engine::Mesh& built,
                      std::vector<Mesh>& meshes) const {
        const Transform& transform = *renderer.transform();
        const Color tint = MeshColor(renderer, kMeshColor);
        const Vector3 light = Vector3(-0.4F, 1.0F, -0.3F).normalized();
        const Vector3 eye = camera.transform()->position();
        const std::vector<Vector3>& vertices = built.vertices();
        const std::vector<Color32>& colors = built.colors();
        const std::vector<int>& triangles = built.triangles();
        Mesh mesh{&renderer, -Mathf::Infinity, {}, {}};
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            Vector3 world[3];
            std::vector<Vector3> polygon;
            Color color(0, 0, 0, 0);
            bool finite = true;
            for (size_t k = 0; k < 3; ++k) {
                const auto index = static_cast<size_t>(triangles[t + k]);
                world[k] = transform.TransformPoint(vertices[index]);
                finite = finite && std::isfinite(world[k].x) && std::isfinite(world[k].y) &&
                         std::isfinite(world[k].z);
                polygon.push_back(camera.WorldToCameraPoint(world[k]));
                color = color + (colors.empty() ? Color::white() : Color(colors[index])) * (1.0F / 3);
            }
            const Vector3 normal = Vector3::Cross(world[1] - world[0], world[2] - world[0]);
            const Vector3 toEye =
                camera.orthographic() ? camera.transform()->forward() * -1.0F : eye - world[0];
            if (!finite || normal.sqrMagnitude() <= 0 || Vector3::Dot(normal, toEye) <= 0)
                continue;
            for (const Vector3& corner : polygon)
                mesh.depth = std::max<double>(mesh.depth, corner.z);
            Face face;
            face.light = 0.45 + 0.55 * std::max(0.0F, Vector3::Dot(normal.normalized(), light));
            face.color = color * tint;
            face.edged = false;
            if (Flatten(camera, std::move(polygon), face, mesh))
                mesh.faces.push_back(std::move(face));
        }
        std::stable_sort(mesh.faces.begin(), mesh.faces.end(),
                         [](const Face& a, const Face& b) { return a.depth > b.depth; });
        if (std::isfinite(mesh.depth) && mesh.depth > camera.nearClipPlane())
            Keep(std::move(mesh), meshes);
    }

    void Project(const Camera& camera, const MeshRenderer& renderer, std::vector<Mesh>& meshes) const {
        if (const auto* filter = renderer.gameObject()->GetComponent<MeshFilter>()) {
            if (const engine::Mesh* built = filter->builtMesh()) {
                ProjectBuilt(camera, renderer, *built, meshes);
                return;
            }
            if (const engine::Mesh* model = filter->sharedMesh()) {
                ProjectModel(camera, renderer, *model, meshes);
                return;
            }
        }
        const Bounds& bounds = renderer.meshBounds();
        const Vector3 size = bounds.size();
        // A box with no area has nothing to show.
        if ((size.x > 0) + (size.y > 0) + (size.z > 0) < 2)
            return;
        const Transform& transform = *renderer.transform();
        Vector3 corners[8];
        float farthest = -Mathf::Infinity;
        float nearest = Mathf::Infinity;
        for (int i = 0; i < 8; ++i) {
            const Vector3 local(i & 1 ? bounds.max().x : bounds.min().x,
                                i & 2 ? bounds.max().y : bounds.min().y,
                                i & 4 ? bounds.max().z : bounds.min().z);
            corners[i] = camera.WorldToCameraPoint(transform.TransformPoint(local));
            farthest = std::max(farthest, corners[i].z);
            nearest = std::min(nearest, corners[i].z);
        }
        const float nearPlane = camera.nearClipPlane();
        const float farPlane = camera.farClipPlane();
        // A pose gone wrong (not finite) has no place in the far-to-near order.
        if (!std::isfinite(farthest) || !std::isfinite(nearest) || farthest <= nearPlane ||
            nearest >= farPlane)
            return;
        const Vector3 axes[3] = {transform.right(), transform.up(), transform.forward()};
        const Color color = MeshColor(renderer, kMeshColor);
        Mesh mesh{&renderer, farthest, {}, {}};
        for (int f = 0; f < 6; ++f) {
            const bool positive = (f & 1) != 0;
            const Vector3 normal = camera.WorldToCameraPoint(camera.transform()->position() +
                                                             axes[kFaceAxis[f]] * (positive ? 1.0F : -1.0F));
            std::vector<Vector3> polygon;
            Vector3 centre;
            for (int corner : kFaces[f]) {
                polygon.push_back(corners[corner]);
                centre += corners[corner] * 0.25F;
            }
            const float facing = camera.orthographic() ? normal.z : Vector3::Dot(normal, centre);
            if (facing >= 0)
                continue;
            Face face;
            // Faces looking up catch more light.
            face.light = 0.8 + 0.2 * Vector3::Dot(axes[kFaceAxis[f]] * (positive ? 1.0F : -1.0F), Vector3::up());
            face.color = color;
            if (Flatten(camera, std::move(polygon), face, mesh))
                mesh.faces.push_back(std::move(face));
        }
        Keep(std::move(mesh), meshes);
    }

    // A material painted through a mask: the mask's red, green and blue weigh its three colours.
    static const Material* PaintedMaterial(const MeshRenderer& renderer) {
        const Material* material = renderer.material();
        const Texture2D* mask = material ? material->GetTexture(kMaskTexture) : nullptr;
        return mask && mask->width() > 0 && mask->height() > 0 ? material : nullptr;
    }

    // The mask in the material's colours, repeated over the mesh's box as often as the texture's scale says.
    static cairo_pattern_t* MaskPattern(const Material& material, const Box& box) {
        const Texture2D& mask = *material.GetTexture(kMaskTexture);
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, mask.width(), mask.height());
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        cairo_surface_flush(surface);
        const Color colors[3] = {material.GetColor(kPaintColors[0]), material.GetColor(kPaintColors[1]),
                                 material.GetColor(kPaintColors[2])};
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < mask.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            for (int x = 0; x < mask.width(); ++x) {
                const Color weight = mask.GetPixel(x, mask.height() - 1 - y);
                const auto channel = [&](float Color::*part) {
                    const double value = Clamp01(weight.r) * colors[0].*part +
                                         Clamp01(weight.g) * colors[1].*part +
                                         Clamp01(weight.b) * colors[2].*part;
                    return static_cast<uint32_t>(std::lround(Clamp01(static_cast<float>(value)) * 255));
                };
                row[x] = channel(&Color::r) << 16U | channel(&Color::g) << 8U | channel(&Color::b);
            }
        }
        cairo_surface_mark_dirty(surface);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        cairo_surface_destroy(surface);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        const Vector2 repeats = material.GetTextureScale(kMaskTexture);
        const double width = std::max(1.0, box.width());
        const double height = std::max(1.0, box.height());
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, mask.width() * std::max(0.01F, std::abs(repeats.x)) / width,
                                mask.height() * std::max(0.01F, std::abs(repeats.y)) / height);
        cairo_matrix_translate(&matrix, -box.x0, -box.y0);
        cairo_pattern_set_matrix(pattern, &matrix);
        return pattern;
    }

    static Color MeshColor(const MeshRenderer& renderer, Color none) {
        const Material* material = renderer.material();
        return material && material->HasProperty(kMainColor) ? material->GetColor(kMainColor) : none;
    }

    // Keeps the part of a polygon on the picture's side of one edge of a frame around it: `axis` 0 cuts at
    // x, 1 at y; `low` keeps what lies above the bound.
    static std::vector<Vector2> CutAt(const std::vector<Vector2>& polygon, int axis, float bound, bool low) {
        const auto inside = [&](const Vector2& v) { return low ? v[axis] >= bound : v[axis] <= bound; };
        std::vector<Vector2> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vector2& a = polygon[i];
            const Vector2& b = polygon[(i + 1) % polygon.size()];
            if (inside(a))
                kept.push_back(a);
            if (inside(a) != inside(b)) {
                Vector2 cut = a + (b - a) * ((bound - a[axis]) / (b[axis] - a[axis]));
                cut[axis] = bound;
                kept.push_back(cut);
            }
        }
        return kept;
    }

    void Fill(const Face& face, float farPlane, cairo_pattern_t* painted) {
        // Fades with distance, the farthest a quarter as bright.
        const double reach = std::max(1.0F, farPlane) / 3.0;
        const double shade = (0.25 + 0.75 / (1 + std::max(0.0, face.depth) / reach)) * face.light;
        const Color color = face.color;
        // A face far wider than the picture (the sea seen through a narrow view) is cut to a frame round
        // the picture first: the drawing's fixed-point coordinates wrap a few million pixels out.
        const auto width = static_cast<float>(Screen::width() * scale_);
        const auto height = static_cast<float>(Screen::height() * scale_);
        std::vector<Vector2> corners = face.corners;
        corners = CutAt(corners, 0, -width, true);
        corners = CutAt(corners, 0, 2 * width, false);
        corners = CutAt(corners, 1, -height, true);
        corners = CutAt(corners, 1, 2 * height, false);
        if (corners.size() < 3)
            return;
        cairo_save(cr_);
        cairo_move_to(cr_, corners[0].x, corners[0].y);
        for (size_t i = 1; i < corners.size(); ++i)
            cairo_line_to(cr_, corners[i].x, corners[i].y);
        cairo_close_path(cr_);
        if (painted) {
            cairo_set_source(cr_, painted);
            cairo_fill_preserve(cr_);
            cairo_set_source_rgba(cr_, 0, 0, 0, 1 - std::clamp(shade, 0.0, 1.0));
        } else {
            cairo_set_source_rgba(cr_, Clamp01(color.r) * shade, Clamp01(color.g) * shade,
                                  Clamp01(color.b) * shade, 1);
        }
        cairo_fill_preserve(cr_);
        // A box's faces are outlined; a model's triangles only close the hairline seams between them.
        if (face.edged)
            cairo_set_source_rgba(cr_, 0, 0, 0, 0.25);
        cairo_set_line_width(cr_, face.edged ? scale_ : 0.5 * scale_);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }

    // An interface camera sees a slab of depth around itself, as an orthographic camera does: a widget sent
    // far along the depth (a marker whose ship is out of sight) is off screen, whatever its x and y.
    static bool WithinDepth(const ui::UICamera& camera, const ui::Widget& widget) {
        return std::abs(camera.WorldToScreenPoint(widget.transform()->position()).z) <= kInterfaceDepth;
    }

    Box ToPicture(const ui::UICamera& camera, const Bounds& world) const {
        const Vector3 a = camera.WorldToScreenPoint(world.min());
        const Vector3 b = camera.WorldToScreenPoint(world.max());
        const double height = Screen::height();
        return {std::min(a.x, b.x) * scale_, (height - std::max(a.y, b.y)) * scale_,
                std::max(a.x, b.x) * scale_, (height - std::min(a.y, b.y)) * scale_};
    }

    void Record(const char* kind, const Transform& at, const std::string& text, const Box& box, bool enabled,
                std::optional<double> depth = std::nullopt, const std::string& sprite = {},
                const std::string& pattern = {}) {
        if (!listed_)
            return;
        if (items_.size() >= kMaxItems) {
            truncated_ = true;
            return;
        }
        // To a hundredth of a pixel, which keeps the float noise of the projection out of the list.
        const auto pixels = [this](double at) { return std::round(at / scale_ * 100) / 100; };
        items_.push_back({kind,
                          Bounded(at.Path()),
                          Bounded(text),
                          {pixels(box.x0), pixels(box.y0), pixels(box.x1), pixels(box.y1)},
                          enabled,
                          depth ? std::optional<double>(std::round(*depth * 100) / 100) : std::nullopt,
                          Bounded(sprite),
                          Bounded(pattern)});
    }

    // Outlined around its shown widgets, tagged with its state; its text is that of its shown labels.
    void Control(const GameObject& object, const char* kind, bool on, const std::string& tag) {
        const ui::UICamera* own = ui::UICamera::FindCameraForLayer(object.layer());
        if (!own)
            return;
        Box box;
        std::string text;
        bool hidden = false;
        for (const ui::Widget* widget : object.GetComponentsInChildren<ui::Widget>()) {
            const ui::UICamera* camera = ui::UICamera::FindCameraForLayer(widget->gameObject()->layer());
            if (covered_.contains(widget)) {
                hidden = true;
                continue;
            }
            if (!widget->enabled() || widget->alpha() <= 0 || !camera || !WithinDepth(*camera, *widget))
                continue;
            box.Encapsulate(ToPicture(*camera, widget->WorldBounds()));
            if (auto* label = dynamic_cast<const ui::Label*>(widget)) {
                const std::string plain = label->PlainText();
                if (!plain.empty())
                    text += (text.empty() ? "" : "\n") + plain;
            }
        }
        if (box.empty() && hidden)
            return;
        // A control with nothing shown gets a marker where it is, which is no part of the page.
        if (box.empty()) {
            const Vector3 at = own->WorldToScreenPoint(object.transform()->position());
            const double x = at.x * scale_;
            const double y = (Screen::height() - at.y) * scale_;
            Outlined(on, tag, {x - 8 * scale_, y - 8 * scale_, x + 8 * scale_, y + 8 * scale_});
            return;
        }
        Record(kind, *object.transform(), text, box, on);
        const double pad = 3 * scale_;
        Outlined(on, tag, {box.x0 - pad, box.y0 - pad, box.x1 + pad, box.y1 + pad});
    }

    void Outlined(bool on, const std::string& tag, const Box& box) {
        const Color color = on ? Color{0.30F, 0.85F, 0.40F, 1.0F} : Color{0.60F, 0.60F, 0.60F, 1.0F};
        cairo_save(cr_);
        SetColor(cr_, color);
        cairo_set_line_width(cr_, 2 * scale_);
        if (!on) {
            const double dash = 6 * scale_;
            cairo_set_dash(cr_, &dash, 1, 0);
        }
        cairo_rectangle(cr_, box.x0, box.y0, box.width(), box.height());
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
        cairo_select_font_face(cr_, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr_, 11 * scale_);
        const double width = TextWidth(cr_, tag) + 6 * scale_;
        const double height = 14 * scale_;
        cairo_rectangle(cr_, box.x0, box.y0 - height, width, height);
        cairo_fill(cr_);
        SetColor(cr_, Color{0.05F, 0.05F, 0.05F, 1.0F});
        cairo_move_to(cr_, box.x0 + 3 * scale_, box.y0 - 3 * scale_);
        cairo_show_text(cr_, tag.c_str());
        cairo_restore(cr_);
    }

    void Sprite(const ui::Sprite& sprite, const Box& box) {
        cairo_save(cr_);
        SetColor(cr_, sprite.color());
        cairo_rectangle(cr_, box.x0, box.y0, box.width(), box.height());
        cairo_fill_preserve(cr_);
        SetColor(cr_, Color{0, 0, 0, 1}, 0.35 * Clamp01(sprite.color().a));
        cairo_set_line_width(cr_, scale_);
        cairo_stroke(cr_);
        Name(sprite.spriteName(), box, ContrastOf(sprite.color()));
        cairo_restore(cr_);
    }

    // A picture stretched over the box, tinted by `tint` as a texture is.
    // The widget's turn in the screen's plane in quarter turns, counter-clockwise: a turned arrow points
    // where it is turned, not where its picture was drawn.
    static int QuarterTurns(const Transform& transform) {
        const Vector3 right = transform.right();
        const double turns = std::round(std::atan2(right.y, right.x) / (std::numbers::pi / 2));
        return (static_cast<int>(turns) % 4 + 4) % 4;
    }

    void Picture(cairo_surface_t* picture, const Box& box, Color tint, int quarterTurns) {
        const int width = cairo_image_surface_get_width(picture);
        const int height = cairo_image_surface_get_height(picture);
        if (width <= 0 || height <= 0)
            return;
        const bool across = quarterTurns % 2 != 0;
        const double drawnWidth = across ? box.height() : box.width();
        const double drawnHeight = across ? box.width() : box.height();
        cairo_save(cr_);
        cairo_rectangle(cr_, box.x0, box.y0, box.width(), box.height());
        cairo_clip(cr_);
        cairo_translate(cr_, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
        // The picture's y runs down, so a counter-clockwise turn is a negative angle.
        cairo_rotate(cr_, -quarterTurns * std::numbers::pi / 2);
        cairo_translate(cr_, -drawnWidth / 2, -drawnHeight / 2);
        cairo_scale(cr_, drawnWidth / width, drawnHeight / height);
        cairo_push_group(cr_);
        cairo_set_source_surface(cr_, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
        cairo_paint(cr_);
        if (tint.r < 1 || tint.g < 1 || tint.b < 1) {
            cairo_set_operator(cr_, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_rgb(cr_, Clamp01(tint.r), Clamp01(tint.g), Clamp01(tint.b));
            cairo_paint(cr_);
            // The tint keeps the picture's own shape.
            cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(cr_, picture, 0, 0);
            cairo_paint(cr_);
        }
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, Clamp01(tint.a));
        cairo_restore(cr_);
    }

    // A tiled sprite repeats its picture along the box, each copy as high as the box and of the picture's
    // proportions.
    void Tiles(cairo_surface_t* picture, const Box& box, Color tint) {
        const int width = cairo_image_surface_get_width(picture);
        const int height = cairo_image_surface_get_height(picture);
        if (width <= 0 || height <= 0 || box.empty())
            return;
        const double tile = box.height() * width / height;
        const int count = std::max(1, static_cast<int>(std::lround(box.width() / tile)));
        const double step = box.width() / count;
        for (int i = 0; i < count; ++i) {
            Box copy = box;
            copy.x0 = box.x0 + step * i;
            copy.x1 = copy.x0 + step;
            Picture(picture, copy, tint, 0);
        }
    }

    // The atlas's picture of the sprite, or its stand-in, tinted by the widget's colour as a texture would be.
    void Art(const ui::Sprite& sprite, const ui::SpriteArt& art, const Box& box) {
        if (!art.image.empty()) {
            if (cairo_surface_t* picture = Image(art.image)) {
                if (dynamic_cast<const ui::TiledSprite*>(&sprite))
                    Tiles(picture, box, sprite.color());
                else
                    Picture(picture, box, sprite.color(), QuarterTurns(*sprite.transform()));
                return;
            }
        }
        const Color color = art.fill * sprite.color();
        cairo_save(cr_);
        constexpr double kPi = std::numbers::pi;
        const double radius = std::min(std::min(box.width(), box.height()) * 0.15, 16 * scale_);
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, box.x1 - radius, box.y0 + radius, radius, -kPi / 2, 0);
        cairo_arc(cr_, box.x1 - radius, box.y1 - radius, radius, 0, kPi / 2);
        cairo_arc(cr_, box.x0 + radius, box.y1 - radius, radius, kPi / 2, kPi);
        cairo_arc(cr_, box.x0 + radius, box.y0 + radius, radius, kPi, 3 * kPi / 2);
        cairo_close_path(cr_);
        SetColor(cr_, color);
        cairo_fill_preserve(cr_);
        SetColor(cr_, Color{0, 0, 0, 1}, 0.5 * Clamp01(color.a));
        cairo_set_line_width(cr_, 1.5 * scale_);
        cairo_stroke(cr_);
        if (!art.mark.empty()) {
            cairo_select_font_face(cr_, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            FittingSize(cr_, art.mark, box.height() * 0.45, box.width() * 0.8);
            cairo_text_extents_t extents;
            cairo_text_extents(cr_, art.mark.c_str(), &extents);
            const Color ink = ContrastOf(Color{color.r, color.g, color.b, 1});
            SetColor(cr_, ink, Clamp01(color.a));
            cairo_move_to(cr_, (box.x0 + box.x1) / 2 - extents.x_bearing - extents.width / 2,
                          (box.y0 + box.y1) / 2 - extents.y_bearing - extents.height / 2);
            cairo_show_text(cr_, art.mark.c_str());
        }
        cairo_restore(cr_);
    }

    void Frame(const ui::Sprite& sprite, const Box& box) {
        cairo_save(cr_);
        SetColor(cr_, sprite.color(), 0.12);
        cairo_rectangle(cr_, box.x0, box.y0, box.width(), box.height());
        cairo_fill(cr_);
        const double line = 2 * scale_;
        SetColor(cr_, sprite.color());
        cairo_set_line_width(cr_, line);
        cairo_rectangle(cr_, box.x0 + line / 2, box.y0 + line / 2, box.width() - line, box.height() - line);
        cairo_stroke(cr_);
        Name(sprite.spriteName(), box, Color{1, 1, 1, 0.8F});
        cairo_restore(cr_);
    }

    void Outline(const ui::Widget& widget, const Box& box) {
        cairo_save(cr_);
        SetColor(cr_, widget.color());
        cairo_set_line_width(cr_, scale_);
        const double dash = 4 * scale_;
        cairo_set_dash(cr_, &dash, 1, 0);
        cairo_rectangle(cr_, box.x0, box.y0, box.width(), box.height());
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }

    // In the upper left corner, where it keeps clear of the labels, which are centred as a rule.
    void Name(const std::string& name, const Box& box, Color color) {
        if (name.empty())
            return;
        cairo_select_font_face(cr_, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        const double pad = 3 * scale_;
        const double size =
            FittingSize(cr_, name, std::min(12 * scale_, box.height() * 0.5), box.width() - 2 * pad);
        if (size < 6 * scale_)
            return;
        cairo_font_extents_t font;
        cairo_font_extents(cr_, &font);
        const double x = box.x0 + pad;
        const double y = box.y0 + pad + font.ascent;
        cairo_rectangle(cr_, box.x0, box.y0, box.width(), box.height());
        cairo_clip(cr_);
        SetColor(cr_, color);
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, name.c_str());
        cairo_reset_clip(cr_);
    }

    // The lines fill the label's estimated box, each placed by the pivot's horizontal side; a line
    // wider than the estimate shrinks the label's text so that it stays inside. False when there is
    // nothing to draw.
    bool Label(const ui::Label& label, const Box& box) {
        const std::string plain = label.PlainText();
        const std::vector<Line> lines = LinesOf(plain);
        if (lines.empty() || box.empty())
            return false;
        const std::vector<ui::ColorRun> runs = label.ColorRuns();
        cairo_save(cr_);
        cairo_select_font_face(cr_, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        const double lineHeight = box.height() / static_cast<double>(lines.size());
        double size = lineHeight * 0.8;
        cairo_set_font_size(cr_, size);
        double widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, TextWidth(cr_, plain.substr(line.start, line.length)));
        if (widest > box.width())
            size *= box.width() / widest;
        cairo_set_font_size(cr_, size);
        cairo_font_extents_t font;
        cairo_font_extents(cr_, &font);
        const double side = ui::AnchorFraction(label.pivot()).x;
        const double shadow = std::max(1.0, size / 14);
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            const std::string text = plain.substr(line.start, line.length);
            const double width = TextWidth(cr_, text);
            const double x = box.x0 + side * (box.width() - width);
            const double baseline = box.y0 + lineHeight * static_cast<double>(i) +
                                    (lineHeight - font.ascent - font.descent) / 2 + font.ascent;
            cairo_set_source_rgba(cr_, 0, 0, 0, 0.6 * Clamp01(label.color().a));
            cairo_move_to(cr_, x + shadow, baseline + shadow);
            cairo_show_text(cr_, text.c_str());
            cairo_move_to(cr_, x, baseline);
            for (const ui::ColorRun& run : runs) {
                const size_t from = std::max(run.start, line.start);
                const size_t to = std::min(run.start + run.length, line.start + line.length);
                if (from >= to)
                    continue;
                SetColor(cr_, run.color);
                cairo_show_text(cr_, plain.substr(from, to - from).c_str());
            }
        }
        cairo_restore(cr_);
        return true;
    }

    cairo_t* cr_;
    double scale_;
    std::set<const ui::Widget*> covered_;
    std::vector<Item> items_;
    bool truncated_ = false;
    bool listed_;
};

// Says which picture this is, over everything.
void Caption(cairo_t* cr, double scale, const std::string& caption) {
    cairo_save(cr);
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22 * scale);
    const double pad = 8 * scale;
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
    cairo_rectangle(cr, 0, 0, TextWidth(cr, caption) + 2 * pad, font.height + 2 * pad);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 0.85, 0.3, 1);
    cairo_move_to(cr, pad, pad + font.ascent);
    cairo_show_text(cr, caption.c_str());
    cairo_restore(cr);
}

struct Drawn {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr, &cairo_surface_destroy};
    std::vector<Item> items;
    bool truncated = false;
};

// The picture in memory, `scale` times the screen's size, with what it shows.
Drawn Draw(int scale, const std::string& caption, bool listed) {
    Drawn drawn;
    drawn.surface.reset(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Screen::width() * scale, Screen::height() * scale));
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(drawn.surface.get()), &cairo_destroy);
    cairo_set_source_rgb(cr.get(), kBackground.r, kBackground.g, kBackground.b);
    cairo_paint(cr.get());
    Painter painter(cr.get(), scale, listed);
    const std::vector<const ui::Widget*> widgets = ui::UICamera::WidgetsBackToFront();
    // What lies wholly behind an opaque picture (a panel over the battle screen) is hidden; one over the whole
    // screen hides the scene as well.
    size_t first = 0;
    std::vector<Box> covers;
    for (size_t i = widgets.size(); i-- > 0;) {
        const ui::Widget& widget = *widgets[i];
        if (std::ranges::any_of(covers, [&](const Box& cover) { return painter.Within(widget, cover); })) {
            painter.Cover(widget);
            continue;
        }
        if (painter.CoversScreen(widget)) {
            first = i;
            break;
        }
        if (const std::optional<Box> box = painter.OpaqueBox(widget))
            covers.push_back(*box);
    }
    for (size_t i = 0; i < first; ++i)
        painter.Cover(*widgets[i]);
    const Camera* camera = Camera::main();
    if (camera && (first == 0 && (widgets.empty() || !painter.CoversScreen(*widgets[0])))) {
        // The sky behind the scene is the skybox's tint, where the scene has a skybox.
        if (const Material* sky = RenderSettings::skybox(); sky && sky->HasProperty(kSkyTint)) {
            const Color tint = sky->GetColor(kSkyTint);
            cairo_set_source_rgb(cr.get(), tint.r, tint.g, tint.b);
            cairo_paint(cr.get());
        }
        painter.SceneMeshes(*camera);
    }
    for (size_t i = first; i < widgets.size(); ++i) {
        if (!painter.Covered(*widgets[i]))
            painter.Widget(*widgets[i]);
    }
    for (const ui::Button* button : FindObjectsOfType<ui::Button>())
        painter.Button(*button);
    for (const ui::ToggleButton* toggle : FindObjectsOfType<ui::ToggleButton>())
        painter.Toggle(*toggle);
    if (!caption.empty())
        Caption(cr.get(), scale, caption);
    cairo_surface_flush(drawn.surface.get());
    drawn.items = painter.items();
    drawn.truncated = painter.truncated();
    return drawn;
}

// One item a line, so that a person can read it as well.
std::string ItemsDocument(const Drawn& drawn, const std::string& caption) {
    using Json = nlohmann::ordered_json;
    const auto dump = [](const Json& value) {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    std::string text = "{\"caption\": " + dump(caption) +
                       ", \"screen\": " + dump(Json::array({Screen::width(), Screen::height()})) +
                       (drawn.truncated ? ", \"truncated\": true" : "") + ",\n \"items\": [";
    for (size_t i = 0; i < drawn.items.size(); ++i) {
        const Item& item = drawn.items[i];
        Json entry{{"kind", item.kind}, {"path", item.path}};
        if (!item.text.empty())
            entry["text"] = item.text;
        if (!item.sprite.empty())
            entry["sprite"] = item.sprite;
        entry["box"] = {item.box.x0, item.box.y0, item.box.x1, item.box.y1};
        if (item.depth)
            entry["depth"] = *item.depth;
        if (!item.pattern.empty())
            entry["pattern"] = item.pattern;
        entry["enabled"] = item.enabled;
        text += (i == 0 ? "\n  " : ",\n  ") + dump(entry);
    }
    return text + "\n]}\n";
}

cairo_status_t WritePart(void* file, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                                 : CAIRO_STATUS_WRITE_ERROR;
}

std::filesystem::path Resolve(const std::string& filename) {
    std::filesystem::path path(filename);
    if (path.is_relative()) {
        const std::string& base =
            Live<State>().folder.empty() ? Application::persistentDataPath() : Live<State>().folder;
        if (!base.empty())
            path = std::filesystem::path(base) / path;
    }
    return path;
}

bool Fail(const std::filesystem::path& path, const std::string& why) {
    Debug::LogError("Screen capture '" + path.string() + "' not written: " + why + ".");
    return false;
}

}  // namespace

const std::string& ScreenCapture::folder() {
    return Live<State>().folder;
}

void ScreenCapture::SetFolder(std::string folder) {
    Live<State>().folder = std::move(folder);
}

void ScreenCapture::ReadPixels(Texture2D& texture) {
    if (Screen::width() > kMaxSide || Screen::height() > kMaxSide) {
        Debug::LogError("Screen pixels not read: the screen is too large.");
        return;
    }
    const int width = std::min(texture.width(), Screen::width());
    const int height = std::min(texture.height(), Screen::height());
    const Drawn drawn = Draw(1, {}, false);
    const auto& surface = drawn.surface;
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        Debug::LogError(std::string("Screen pixels not read: ") +
                        cairo_status_to_string(cairo_surface_status(surface.get())) + ".");
        return;
    }
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // The picture's rows run from the top, the texture's and the screen's from the bottom. The
    // background is opaque, so no pixel is premultiplied.
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<ptrdiff_t>(Screen::height() - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * 4, sizeof pixel);
            texture.SetPixel(
                x, y,
                {static_cast<float>((pixel >> 16) & 0xFF) / 255.0F,
                 static_cast<float>((pixel >> 8) & 0xFF) / 255.0F, static_cast<float>(pixel & 0xFF) / 255.0F,
                 static_cast<float>(pixel >> 24) / 255.0F});
        }
    }
}

bool ScreenCapture::CaptureScreenshot(const std::string& filename, int superSize,
                                      const std::string& caption) {
    const std::filesystem::path path = Resolve(filename);
    if (filename.empty())
        return Fail(path, "no file name");
    const int scale = std::max(1, superSize);
    if (Screen::width() > kMaxSide / scale || Screen::height() > kMaxSide / scale)
        return Fail(path, "a picture of " + std::to_string(scale) + " times the screen is too large");
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return Fail(path, error.message());

    // A list left by an earlier picture would make this one be taken back after it is written.
    const std::filesystem::path itemsPath = ItemsPathOf(path.string());
    if (std::filesystem::exists(itemsPath, error))
        return Fail(itemsPath, "the file exists already");

    const Drawn drawn = Draw(scale, caption, true);

    // Opened only when no such file exists, so an earlier picture is never replaced.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
        return Fail(path, errno == EEXIST ? "the file exists already" : std::strerror(errno));
    const cairo_status_t status = cairo_surface_write_to_png_stream(drawn.surface.get(), &WritePart, file);
    const bool closed = std::fclose(file) == 0;
    if (status != CAIRO_STATUS_SUCCESS || !closed) {
        std::filesystem::remove(path, error);
        return Fail(path, status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : "closing failed");
    }

    // Beside the picture, what it shows; a picture without it is taken back.
    const std::string items = ItemsDocument(drawn, caption);
    std::FILE* itemsFile = std::fopen(itemsPath.c_str(), "wbx");
    const std::string why = itemsFile         ? ""
                            : errno == EEXIST ? "the file exists already"
                                              : std::strerror(errno);
    const bool itemsWritten =
        itemsFile && std::fwrite(items.data(), 1, items.size(), itemsFile) == items.size();
    const bool itemsClosed = itemsFile && std::fclose(itemsFile) == 0;
    if (!itemsWritten || !itemsClosed) {
        std::filesystem::remove(path, error);
        if (itemsFile)
            std::filesystem::remove(itemsPath, error);
        return Fail(itemsPath, itemsFile ? "writing failed" : why);
    }
    return true;
}

std::string ScreenCapture::ItemsPathOf(const std::string& picture) {
    const std::filesystem::path path(picture);
    return (path.parent_path() / (path.stem().string() + ".items.json")).string();
}

}  // namespace engine::draw
