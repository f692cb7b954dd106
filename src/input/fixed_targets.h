// The fifteen fixed world points of the path menu, as data: the menu's
// text, the position and the label of each.  The dialogue's menu and the
// command line's --fixed read the same rows.
#ifndef INPUT_FIXED_TARGETS_H_
#define INPUT_FIXED_TARGETS_H_

#include <array>
#include <string_view>

namespace hfpath {

// One fixed point.  The menu text is shown only in the menu; the label
// names the path in the chart header and the openings file.
struct FixedTarget {
  std::string_view menu_text;  // begins with a blank
  float TransmitterLat;        // degrees, North positive
  float TransmitterLon;        // degrees, West positive
  std::string_view TargetLabel;
};

// Rows for menu choices 1 to 15, in that order.  The texts are the
// program's own, misspellings and end blanks included.
inline constexpr std::array<FixedTarget, 15> FixedTargetTable = {{
    {" To E.Coast USA (Washington, D.C.)", 38.0f, 75.0f,
     "To E.Coast USA (Wash.D.C.) "},
    {" To South America (Asencion, Paraguay)", -25.3f, 58.0f,
     "To South America (Asuncion, Paraguay)"},
    {" To the Caribean (Bonaire)", 12.0f, 68.19f, "To Carribean (Bonaire) "},
    {" To Polynesia (Papua-New Guinea)", -10.0f, -145.0f,
     "To Polynesia (Papau-New Guinea) "},
    {" To Japan (Tokyo)", 36.0f, -140.0f, "To Japan (Tokyo) "},
    {" To Australia (Melbourne)", -38.0f, -145.0f,
     "To Australia (Melbourne) "},
    {" To S.Asia (Bangkok, Thailand)", 14.0f, -102.0f,
     "To S.Asia (Bangkok, Thailand) "},
    {" To Central Asia (New Delhi, India)", 28.0f, -77.0f,
     "To Central Asia (New Delhi, India) "},
    {" To W.Europe (London, England)", 51.5f, -0.1f,
     "To W.Europe (London, England) "},
    {" To E.Europe (Kiev, Ukraine)", 50.5f, -31.0f,
     "To E.Europe (Kiev, Ukraine) "},
    {" To USSR (Moscow)", 56.0f, -38.0f, "To the USSR (Moscow) "},
    {" To the Middle East (Jerusalam)", 31.2f, -40.0f,
     "To the Middle East (Jerusalem) "},
    {" To W.Coast Africa (Lagos)", 3.56f, -7.23f, "To W.Coast Africa (Lagos) "},
    {" To E. Coast Africa (Nairobi, Kenya)", -2.0f, -37.0f,
     "To E.Coast Africa (Kenya) "},
    {" To S. Africa (Lusaka, Zambia)", -15.0f, -28.0f,
     "To S.Africa (Lusaka, Zambia) "},
}};

}  // namespace hfpath

#endif  // INPUT_FIXED_TARGETS_H_
