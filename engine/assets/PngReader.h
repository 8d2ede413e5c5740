#pragma once

#include <string>

// cairo's own type, named here so that only the files that draw include cairo.
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

// The PNG picture held in `data` as a cairo image, which the caller destroys (cairo_surface_destroy); the
// image is in an error status when the bytes are no PNG.
cairo_surface_t* ReadPng(const std::string& data);

}  // namespace engine
