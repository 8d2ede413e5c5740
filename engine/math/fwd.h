/*
 * Forward-declares the math types for headers that only name them.
 */
#pragma once

namespace engine {

struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Matrix4x4;
struct Color;
struct Color32;
struct Rect;
class Bounds;
class Ray;
class Plane;

}  // namespace engine
