#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or unsets one variable of this process for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        static_cast<void>(value ? ::setenv(name, value, 1) : ::unsetenv(name));
    }
    ~ScopedVariable() { static_cast<void>(m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name)); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};
