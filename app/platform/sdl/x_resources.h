// The display's scale as an X desktop announces it: the resource Xft.dpi in the X server's resource
// database (the root window's RESOURCE_MANAGER property, which xrdb, GNOME and KDE set; 192 on a
// desktop that scales by 2). Pure: reads the property's text, which x11_glue.cpp fetches.
#pragma once
#include <optional>
#include <string_view>

// The value of Xft.dpi in `resources` (lines of "name:\tvalue", as xrdb stores them; the name as
// desktops write it, not matched through wildcards as Xlib would; the last
// line of the name counts, as in Xlib's own database), or nothing when it is not there or not a
// positive number.
std::optional<double> XftDpi(std::string_view resources);
