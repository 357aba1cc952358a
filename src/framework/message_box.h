#pragma once

#include <functional>
#include <string>

// Shows a modal message box with an OK button. The window layer installs
// the real one; tests install their own so nothing waits for a person.
void AfxMessageBox(const std::string& text);

using MessageBoxHandler = std::function<void(const std::string& text)>;
// Returns the handler it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
