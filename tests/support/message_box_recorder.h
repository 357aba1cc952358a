#pragma once

#include "framework/message_box.h"

#include <string>
#include <vector>

// Answers every message box at once and keeps its text, for as long as it
// lives.
class MessageBoxRecorder {
public:
    MessageBoxRecorder() : m_previous(SetMessageBoxHandler([this](const std::string& text) { texts.push_back(text); }))
    {
    }
    ~MessageBoxRecorder() { SetMessageBoxHandler(m_previous); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<std::string> texts;

private:
    MessageBoxHandler m_previous;
};
