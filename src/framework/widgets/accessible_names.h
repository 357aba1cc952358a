#pragma once

#include "framework/widgets/dialog_template.h"

#include <string>
#include <unordered_map>
#include <vector>

class QLabel;
class QWidget;

// What a screen reader announces for the controls that show no text of
// their own (edit boxes, drop-down lists, lists), one entry per control of
// the template, in its order; empty for the others. As on the platform the
// templates come from, such a control is named by the nearest static text
// before it in template order that starts inside the same group box, or,
// where none does, by that group box. A control in no group box and with
// no static text before it stays unnamed.
std::vector<std::string> LabelNames(const DialogTemplate& dialog);

// Gives each control of `controls` (by id) its name from LabelNames; a name
// the program set itself stays. A drop-down list so named announces its
// entry as its value.
void NameControlsByTheirLabels(const DialogTemplate& dialog, const std::unordered_map<int, QWidget*>& controls);

// The program's main window is announced as a frame with its title, not as
// a dialog.
void AnnounceAsFrame(QWidget& window);

// A static text that opens an address when clicked is announced as a link
// named by its text, whose press action clicks it.
void AnnounceAsLink(QLabel& label);
