/*
 * Declares the rx types for headers that need only their names.
 */
#pragma once

namespace engine::rx {

class Disposable;
class CompositeDisposable;
template <class T>
class ReactiveProperty;

}  // namespace engine::rx
