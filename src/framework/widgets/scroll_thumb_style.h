#pragma once

class QAbstractScrollArea;

// Makes the thumbs of a list's scroll bars stand out from their tracks.
// Fusion, Qt's own style where the desktop names none, paints a thumb as a
// light raised button on a darker track. On a list only a little longer
// than its view, the long thumb then reads as empty track in the list's own
// white and the short dark rest of the track as the thumb: the bar seems to
// run backwards. Under Fusion the thumb is painted darker than the track,
// as desktops draw it; other styles keep their own look.
void MakeScrollThumbsStandOut(QAbstractScrollArea& area);
