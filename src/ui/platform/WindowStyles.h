#pragma once

#include <cstdint>

// Style bits of dialog templates and their controls, with the values the
// templates were designed with. The builder turns them into widget settings
// and records them on each control, so code that walks a page can decide by
// them (button type in the low four bits, owner-draw, tab stop ...).
namespace Ws {
inline constexpr std::uint32_t Popup = 0x80000000;
inline constexpr std::uint32_t Child = 0x40000000;
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t Disabled = 0x08000000;
inline constexpr std::uint32_t ClipSiblings = 0x04000000;
inline constexpr std::uint32_t ClipChildren = 0x02000000;
inline constexpr std::uint32_t Caption = 0x00C00000;
inline constexpr std::uint32_t Border = 0x00800000;
inline constexpr std::uint32_t VScroll = 0x00200000;
inline constexpr std::uint32_t HScroll = 0x00100000;
inline constexpr std::uint32_t SysMenu = 0x00080000;
inline constexpr std::uint32_t ThickFrame = 0x00040000;
inline constexpr std::uint32_t Group = 0x00020000;      // on a control: starts a group
inline constexpr std::uint32_t TabStop = 0x00010000;    // on a control
inline constexpr std::uint32_t MinimizeBox = 0x00020000; // on a top-level window
inline constexpr std::uint32_t MaximizeBox = 0x00010000; // on a top-level window
}

// Dialog styles.
namespace Ds {
inline constexpr std::uint32_t SetFont = 0x0040;
inline constexpr std::uint32_t ModalFrame = 0x0080;
inline constexpr std::uint32_t Control = 0x0400;
}

// Static texts: alignment and wrapping in the low four bits.
namespace Ss {
inline constexpr std::uint32_t Left = 0x0;
inline constexpr std::uint32_t Center = 0x1;
inline constexpr std::uint32_t Right = 0x2;
inline constexpr std::uint32_t LeftNoWordWrap = 0xC;
inline constexpr std::uint32_t TypeMask = 0xF;
inline constexpr std::uint32_t NoPrefix = 0x80;
}

// Edit fields.
namespace Es {
inline constexpr std::uint32_t MultiLine = 0x0004;
inline constexpr std::uint32_t Password = 0x0020;
inline constexpr std::uint32_t AutoVScroll = 0x0040;
inline constexpr std::uint32_t AutoHScroll = 0x0080;
inline constexpr std::uint32_t ReadOnly = 0x0800;
inline constexpr std::uint32_t Number = 0x2000;   // digits only
}

// Buttons: the type is the low four bits.
namespace Bs {
inline constexpr std::uint32_t PushButton = 0x0;
inline constexpr std::uint32_t DefPushButton = 0x1;
inline constexpr std::uint32_t CheckBox = 0x2;
inline constexpr std::uint32_t AutoCheckBox = 0x3;
inline constexpr std::uint32_t RadioButton = 0x4;
inline constexpr std::uint32_t ThreeState = 0x5;
inline constexpr std::uint32_t AutoThreeState = 0x6;
inline constexpr std::uint32_t GroupBox = 0x7;
inline constexpr std::uint32_t AutoRadioButton = 0x9;
inline constexpr std::uint32_t OwnerDraw = 0xB;
inline constexpr std::uint32_t TypeMask = 0xF;
}

// Combo boxes: the kind is the low two bits.
namespace Cbs {
inline constexpr std::uint32_t Simple = 0x1;
inline constexpr std::uint32_t DropDown = 0x2;
inline constexpr std::uint32_t DropDownList = 0x3;
inline constexpr std::uint32_t TypeMask = 0x3;
}

// List views.
namespace Lvs {
inline constexpr std::uint32_t Report = 0x1;
inline constexpr std::uint32_t SingleSel = 0x4;
inline constexpr std::uint32_t ShowSelAlways = 0x8;
}
