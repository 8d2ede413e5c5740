/*
 * Cuts the triangles of nearby colliders to a box and puts the pieces into the mesh of a copied
 * object. Start gathers the candidate colliders once; Build picks those that meet the box, and
 * BuildForMesh moves their triangles into box space, drops the ones turned away, clips the rest
 * and stores them through AddPolygon and AddVertex. All colliders of one build write to the same
 * vertex, normal, coordinate and index buffers, which CreateMesh hands to the mesh and leaves
 * empty for the next build. FadeAndDestroy later ends a mark by running the coroutine on the
 * mark's own Decal.
 */
#include "game/effects/decals/Decal.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRecord.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/core/tools/MiscTools.h"

namespace HV::DecalSystem {

ENGINE_REGISTER_COMPONENT(Decal, "HV.DecalSystem.Decal");

namespace {

using engine::Vector3;

// The engine's unit cube, side 1 round its centre, as a box collider is drawn: 8 corners, 12 triangles
// wound outwards.
constexpr std::array<Vector3, 8> CUBE_VERTICES = {{
    {-0.5F, -0.5F, -0.5F}, {0.5F, -0.5F, -0.5F}, {0.5F, 0.5F, -0.5F}, {-0.5F, 0.5F, -0.5F},
    {-0.5F, -0.5F, 0.5F},  {0.5F, -0.5F, 0.5F},  {0.5F, 0.5F, 0.5F},  {-0.5F, 0.5F, 0.5F},
}};
// The order of the corners matters, since BuildForMesh derives the facing from it: 0, 2, 1 gives
// the normal (0, 0, -1). A reversed triangle would count as turned away.
constexpr std::array<int32_t, 36> CUBE_TRIANGLES = {
    0, 2, 1, 0, 3, 2,  // -z
    4, 5, 6, 4, 6, 7,  // +z
    0, 1, 5, 0, 5, 4,  // -y
    3, 7, 6, 3, 6, 2,  // +y
    0, 4, 7, 0, 7, 3,  // -x
    1, 2, 6, 1, 6, 5,  // +x
};

// A mesh collider without vertices or triangles has nothing to project on and is left out of the
// candidates. Other shapes pass, though BuildForCollider makes geometry for boxes only.
bool Readable(const engine::Collider& collider) {
    if (collider.shape() != engine::Collider::Shape::Mesh)
        return true;
    const auto& mesh = static_cast<const engine::MeshCollider&>(collider);
    return !mesh.vertices().empty() && !mesh.triangles().empty();
}

}  // namespace

void Decal::Sprite::Fields(engine::FieldVisitor& f) {
    f("texture", texture);
    f("x", rect.x);
    f("y", rect.y);
    f("width", rect.width);
    f("height", rect.height);
    f("textureWidth", textureSize.x);
    f("textureHeight", textureSize.y);
}

bool Decal::CheckAndDestroy(Decal* decal) {
    if (engine::QualitySettings::GetQualityLevel() >= MIN_QUALITY_LEVEL)
        return true;
    // Only the component is destroyed; its object stays in the scene, inactive. With a null decal
    // the call just reports whether the level allows decals.
    if (decal != nullptr) {
        decal->gameObject()->SetActive(false);
        engine::Object::Destroy(decal);
    }
    return false;
}

void Decal::Awake() {
    CheckAndDestroy(this);
}

// Colliders are gathered this one time, so one that is created or enabled later receives no marks
// from this builder.
void Decal::Start() {
    decalTransform = transform();
    affectedColliders.clear();
    for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>()) {
        // One mask bit per layer: layer 3 tests bit 8, and the default mask of -1 has every bit
        // set.
        if (collider->enabled() && (layerMask & (1 << collider->gameObject()->layer())) != 0 &&
            Readable(*collider))
            affectedColliders.emplace_back(collider);
    }
    hasAnim = static_cast<bool>(anim);
}

void Decal::Fields(engine::FieldVisitor& f) {
    f("maxAngle", maxAngle);
    f("offset", offset);
    f("layerMask", layerMask);
    f("anim", anim);
    f("sprites", sprites);
}

// World-aligned bounds of the turned box, used as a coarse filter before the exact clipping. A box
// of scale 2 turned 45 degrees about y reaches 1.414 from its centre along x and z instead of 1.
engine::Bounds Decal::GetBounds(const engine::Transform& transform) {
    const Vector3 half = transform.lossyScale() * 0.5F;
    const engine::Quaternion rotation = transform.rotation();
    const Vector3 centre = transform.position();
    engine::Bounds bounds(centre, Vector3());
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter choose the signs, so corner 5 (binary 101) is +x, -y, +z.
        const Vector3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                            (corner & 4) ? half.z : -half.z);
        bounds.Encapsulate(centre + rotation * local);
    }
    return bounds;
}

std::vector<engine::Collider*> Decal::GetCollidersInBounds(
    std::vector<engine::Ref<engine::Collider>>& colliders, const engine::Bounds& bounds) {
    std::vector<engine::Collider*> taken;
    for (auto it = colliders.begin(); it != colliders.end();) {
        engine::Collider* collider = it->get();
        if (collider == nullptr) {
            // The caller's own list shrinks here. erase returns the next element, so the iterator
            // must not be advanced as well.
            it = colliders.erase(it);
            continue;
        }
        if (bounds.Intersects(collider->bounds()))
            taken.push_back(collider);
        ++it;
    }
    return taken;
}

engine::GameObject* Decal::Build(engine::Vector3 pos, engine::Vector3 dir) {
    // This moves the builder itself, so a later Build() without arguments projects from the same
    // place.
    transform()->SetPositionAndRotation(pos, engine::Quaternion::LookRotation(dir));
    return Build();
}

engine::GameObject* Decal::Build() {
    engine::Transform* box = decalTransform ? decalTransform.get() : transform();
    for (engine::Collider* collider : GetCollidersInBounds(affectedColliders, GetBounds(*box)))
        BuildForCollider(*collider);
    // The lift waits until all colliders are in: AddVertex compares positions, and moved vertices
    // would no longer match those of the next collider. It is in box units, so 0.009 in a box of
    // scale 2 is 0.018 in the world.
    for (size_t i = 0; i < bufVertices.size(); ++i)
        bufVertices[i] += normals[i] * offset;
    // AddPolygon adds vertices only along with indices, so without indices the other buffers are
    // empty too and nothing is carried into the next build.
    if (indices.empty())
        return nullptr;
    // The copy includes the Decal component, which FadeAndDestroy looks up on the mark. It takes
    // the box's pose because the mesh vertices are in box space.
    engine::GameObject* copy = engine::Instantiate(gameObject(), box->position(), box->rotation());
    engine::MeshFilter* filter = copy->GetComponent<engine::MeshFilter>();
    if (filter == nullptr)
        filter = copy->AddComponent<engine::MeshFilter>();
    filter->SetMesh(CreateMesh());
    for (engine::Renderer* renderer : copy->GetComponentsInChildren<engine::Renderer>(true))
        engine::RenderRecord::Mark(*renderer, engine::RenderKind::Decal);
    return copy;
}

void Decal::BuildForCollider(engine::Collider& collider) {
    engine::Transform* object = collider.transform();
    if (collider.shape() == engine::Collider::Shape::Mesh) {
        const auto& mesh = static_cast<const engine::MeshCollider&>(collider);
        BuildForMesh(object->localToWorldMatrix(), mesh.vertices(), mesh.triangles());
        return;
    }
    if (collider.shape() != engine::Collider::Shape::Box)
        return;
    // The box's size as its world bounds give it unturned; the cube stands at its centre, turned like it.
    const engine::Quaternion turned = object->rotation();
    // The world bounds of a turned box are larger than the box: a unit cube turned 30 degrees
    // about y measures 1.366 across. The rotation is therefore taken off for the measurement and
    // must be put back before the centre is read.
    object->SetRotation(engine::Quaternion::identity());
    const Vector3 size = collider.bounds().size();
    object->SetRotation(turned);
    const Vector3 centre = collider.bounds().center();
    BuildForMesh(engine::Matrix4x4::TRS(centre, turned, size), CUBE_VERTICES, CUBE_TRIANGLES);
}

void Decal::BuildForMesh(const engine::Matrix4x4& toWorld, std::span<const Vector3> vertices,
                         std::span<const int32_t> triangles) {
    // Vertices from here on belong to this collider, and only they receive coordinates from the
    // sprite picked below.
    const size_t start = bufVertices.size();
    // The normals point out of the box, so GetSide is true for what lies outside: the first plane
    // has x > 0.5 on that side.
    const std::array<engine::Plane, 6> planes = {
        engine::Plane(Vector3::right(), -0.5F),   engine::Plane(Vector3::left(), -0.5F),
        engine::Plane(Vector3::up(), -0.5F),      engine::Plane(Vector3::down(), -0.5F),
        engine::Plane(Vector3::forward(), -0.5F), engine::Plane(Vector3::back(), -0.5F),
    };
    // In box space the box spans -0.5 to 0.5 on each axis whatever its scale and rotation, so the
    // same six planes serve every decal.
    const engine::Matrix4x4 toBox = decalTransform ? decalTransform->worldToLocalMatrix() * toWorld
                                                   : transform()->worldToLocalMatrix() * toWorld;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto at = [&](size_t k) {
            // A negative index turns into a huge unsigned number, so the one comparison below
            // catches both ends of the range. A triangle with a bad index is skipped whole.
            const auto index = static_cast<size_t>(triangles[i + k]);
            return index < vertices.size() ? std::optional(toBox.MultiplyPoint(vertices[index]))
                                           : std::nullopt;
        };
        const std::optional<Vector3> a = at(0), b = at(1), c = at(2);
        if (!a || !b || !c)
            continue;
        const Vector3 normal = Vector3::Cross(*b - *a, *c - *b).normalized();
        // The projection runs along +z, so a surface facing it has a normal near -z. With a
        // maxAngle of 90, edge-on faces (exactly 90) are refused along with back faces.
        if (Vector3::Angle(Vector3::back(), normal) >= maxAngle)
            continue;
        std::optional<Polygon> polygon = Polygon{*a, *b, *c};
        for (const engine::Plane& plane : planes) {
            polygon = ClipVertices(plane, *polygon);
            if (!polygon)
                break;
        }
        if (polygon)
            AddPolygon(*polygon, normal);
    }
    if (sprites.empty())
        return;
    // One draw per collider, so a mark lying across two of them can show two different sprites.
    const auto pick =
        static_cast<size_t>(MiscTools::presentationRandom->Next(0, static_cast<int>(sprites.size())));
    GenerateTexCoords(start, sprites[pick]);
}

// Walks the edges in order, keeping the inside corners and adding a point wherever an edge crosses
// the plane. The winding survives, so the result can go straight to the next plane.
std::optional<Decal::Polygon> Decal::ClipVertices(const engine::Plane& plane, const Polygon& polygon) {
    const size_t n = std::min(polygon.size(), static_cast<size_t>(MAX_POLYGON));
    std::array<bool, MAX_POLYGON> inside{};
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        // Kept for all corners up front, because the walk below needs the side of both ends of
        // each edge.
        inside[i] = !plane.GetSide(polygon[i]);
        count += inside[i] ? 1 : 0;
    }
    if (count == 0)
        return std::nullopt;
    if (count == n)
        return polygon;
    Polygon clipped;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        if (inside[i])
            clipped.push_back(polygon[i]);
        // A triangle with one corner outside has two such edges: two corners stay, two crossings
        // are added, and four points come out.
        if (inside[i] != inside[j]) {
            const engine::Ray ray(polygon[j], polygon[i] - polygon[j]);
            float enter = 0;
            plane.Raycast(ray, enter);
            clipped.push_back(ray.GetPoint(enter));
        }
    }
    return clipped;
}

void Decal::AddPolygon(const Polygon& polygon, Vector3 normal) {
    if (polygon.size() < 3)
        return;
    // A fan round the first corner: a square 0, 1, 2, 3 becomes the triangles 0, 1, 2 and 0, 2, 3.
    // This relies on the polygon being convex, which a clipped triangle is.
    const int a = AddVertex(polygon[0], normal);
    for (size_t k = 1; k + 1 < polygon.size(); ++k) {
        const int b = AddVertex(polygon[k], normal);
        const int c = AddVertex(polygon[k + 1], normal);
        indices.insert(indices.end(), {a, b, c});
    }
}

// Returns the index of a vertex already close to this place, blending the normal into it, or
// appends a new one. Vertices and normals grow together, so one index fits both.
int Decal::AddVertex(Vector3 vertex, Vector3 normal) {
    const int found = FindVertex(vertex);
    if (found != -1) {
        auto& merged = normals[static_cast<size_t>(found)];
        merged = (merged + normal).normalized();
        return found;
    }
    bufVertices.push_back(vertex);
    normals.push_back(normal);
    return static_cast<int>(bufVertices.size()) - 1;
}

// A linear search over the whole buffer, vertices of earlier colliders included, so the cost of a
// build grows with the square of its vertex count.
int Decal::FindVertex(Vector3 vertex) const {
    for (size_t i = 0; i < bufVertices.size(); ++i)
        if (Vector3::Distance(bufVertices[i], vertex) < MERGE_DISTANCE)
            return static_cast<int>(i);
    return -1;
}

// Maps box x and y from -0.5..0.5 onto the sprite's part of the texture. For a sprite 64 wide at 0
// in a texture of 128, x = -0.5 gives u = 0 and x = 0.5 gives u = 0.5. A texture size of zero or
// less divides by 1.
void Decal::GenerateTexCoords(size_t start, const Sprite& sprite) {
    const float width = sprite.textureSize.x > 0 ? sprite.textureSize.x : 1;
    const float height = sprite.textureSize.y > 0 ? sprite.textureSize.y : 1;
    const float xMin = sprite.rect.x / width, xMax = (sprite.rect.x + sprite.rect.width) / width;
    const float yMin = sprite.rect.y / height, yMax = (sprite.rect.y + sprite.rect.height) / height;
    // Merged vertices keep the coordinates they got first.
    texCoords.resize(bufVertices.size());
    for (size_t i = start; i < bufVertices.size(); ++i) {
        const float u = std::clamp(bufVertices[i].x + 0.5F, 0.0F, 1.0F);
        const float v = std::clamp(bufVertices[i].y + 0.5F, 0.0F, 1.0F);
        texCoords[i] = engine::Vector2(xMin + (xMax - xMin) * u, yMin + (yMax - yMin) * v);
    }
}

std::shared_ptr<engine::Mesh> Decal::CreateMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Decal";
    // Without sprites no coordinates were generated; this keeps their count equal to that of the
    // vertices.
    texCoords.resize(bufVertices.size());
    mesh->SetVertices(std::move(bufVertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(texCoords));
    mesh->SetTriangles(std::move(indices));
    // A moved-from vector is valid but its content is unspecified, so the buffers are emptied
    // explicitly.
    bufVertices.clear();
    normals.clear();
    texCoords.clear();
    indices.clear();
    return mesh;
}

void Decal::PlayAnimation(float delay, std::function<void()> callback) {
    StartCoroutine(Fading(delay, std::move(callback)));
}

// Accepts the null that Build returns when nothing was hit. A mark without a Decal cannot run the
// fade and is destroyed at once, whatever the delay.
void FadeAndDestroy(engine::GameObject* mark, float delay) {
    Decal* decal = mark != nullptr ? mark->GetComponent<Decal>() : nullptr;
    if (decal == nullptr) {
        if (mark != nullptr)
            engine::Object::Destroy(mark);
        return;
    }
    // The mark is held as a Ref and tested again, since it may have been destroyed by other means
    // during the wait.
    decal->PlayAnimation(delay, [mark = engine::Ref<engine::GameObject>(mark)] {
        if (mark)
            engine::Object::Destroy(mark.get());
    });
}

// The callback is taken by value so that the coroutine frame owns it across the waits.
engine::Routine Decal::Fading(float delay, std::function<void()> callback) {
    co_yield engine::WaitForSeconds(delay);
    // Tested after the wait because the animation may have gone meanwhile. Without one the
    // callback follows the delay directly.
    if (hasAnim && anim) {
        anim->Play();
        const engine::AnimationClip* clip = anim->current();
        co_yield engine::WaitForSeconds(clip ? clip->length : 0);
    }
    if (callback)
        callback();
}

}  // namespace HV::DecalSystem
