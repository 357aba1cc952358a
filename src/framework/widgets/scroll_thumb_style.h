#pragma once

class QAbstractScrollArea;

// Makes the thumbs of a list's scroll bars stand out from their tracks.
// Fusion, Qt's own style where the desktop names none, paints a thumb as a
// light raised button on a darker track. On a list only a little longer
// than its view, the long thumb then reads as empty track in the list's own
// white and the short dark rest of the track as the thumb: the bar seems to
// run backwards; under a dark palette the two are nearly the same grey.
// Under Fusion the track is painted flat in the palette's button colour and
// the thumb in that colour taken toward the button text until the two stand
// clearly apart, darker than the track on a light palette and lighter on a
// dark one; other styles keep their own look.
void MakeScrollThumbsStandOut(QAbstractScrollArea& area);
