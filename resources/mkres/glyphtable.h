// The one table from glyph keys to pictures: every toolbar and tool-window button glyph of the
// resource bundle, made in two sizes ("S_" + key from the 16-pixel icon, "M_" + key from the
// 32-pixel one). Read only by the bundle generator at build time.
#pragma once

enum class TGlyphShape {
    Icon,       // the theme icon alone, or with Badge in its lower right corner
    Text,       // Badge drawn large, no icon (case and sort commands)
    Cascade,    // window arrangements, drawn as window frames
    TileHoriz,
    TileVert,
    ArrangeIcons,
    MinimizeAll,
    Split,
    SyncScroll,
    Logo,       // the program's own mark
};

struct TGlyphSource {
    const char *Key;
    TGlyphShape Shape;
    const char *Icon;   // "<context>/<name>" below the theme's size folder; empty for drawn shapes
    const char *Badge;  // short text over the picture; may be empty
};

// All rows; keys are unique.
extern const TGlyphSource GlyphSources[];
extern const int GlyphSourceCount;
