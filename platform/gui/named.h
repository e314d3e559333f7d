#pragma once

#include <QLatin1String>

#include <utility>

// Controls carry their design name as objectName, so tests and the caption table find them.
namespace platform {

// Names an object that already exists (a menu's action, a widget made elsewhere).
template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Makes a T from args and names it.
template <typename T, typename... Args>
T* named(const char* name, Args&&... args)
{
    return named(new T(std::forward<Args>(args)...), name);
}

}  // namespace platform
