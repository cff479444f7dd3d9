#include "engine/widgets/CGUIEditBox.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/os/IOSOperator.h"
#include "engine/os/SEvent.h"
#include "engine/os/os.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"
#include "engine/widgets/WidgetFont.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace gui
{

namespace
{
using namespace input;


const u32 BlinkPeriod = 700;
const u32 BlinkShown = 350;

s32 textWidth(IGUIFont* font, const core::stringw& text, s32 count)
{
	if (count <= 0)
		return 0;
	return font->getDimension(text.subString(0, count).c_str()).width;
}
} // namespace

CGUIEditBox::CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIEditBox(environment, parent, id, rectangle), MouseMarking(false), Border(border),
	  OverrideColorEnabled(false), MarkBegin(0), MarkEnd(0), OverrideColor(video::SColor(101, 255, 255, 255)),
	  OverrideFont(nullptr), LastBreakFont(nullptr), Operator(nullptr), BlinkStartTime(0), CursorPos(0),
	  HScrollPos(0), VScrollPos(0), Max(0), WordWrap(false), MultiLine(false), AutoScroll(true), PasswordBox(false),
	  PasswordChar(L'*'), HAlign(EGUIA_UPPERLEFT), VAlign(EGUIA_CENTER), CurrentTextRect(0, 0, 1, 1),
	  FrameRect(rectangle)
{
	Text = text;
	if (Environment)
		Operator = Environment->getOSOperator();
	if (Operator)
		Operator->grab();
	setTabStop(true);
	setTabOrder(-1);
	if (Border && Environment && Environment->getSkin())
		shrinkFrame();
	breakText();
	calculateScrollPos();
}

CGUIEditBox::~CGUIEditBox()
{
	if (OverrideFont)
		OverrideFont->drop();
	if (Operator)
		Operator->drop();
}

void CGUIEditBox::shrinkFrame()
{
	IGUISkin* skin = Environment->getSkin();
	// skin sizes come from GUI files: any 32-bit value
	const s64 dx = s64(skin->getSize(EGDS_TEXT_DISTANCE_X)) + 1;
	const s64 dy = s64(skin->getSize(EGDS_TEXT_DISTANCE_Y)) + 1;
	FrameRect.topLeft.X = clampCoordinate(FrameRect.topLeft.X + dx);
	FrameRect.topLeft.Y = clampCoordinate(FrameRect.topLeft.Y + dy);
	FrameRect.bottomRight.X = clampCoordinate(FrameRect.bottomRight.X - dx);
	FrameRect.bottomRight.Y = clampCoordinate(FrameRect.bottomRight.Y - dy);
}

void CGUIEditBox::setOverrideFont(IGUIFont* font)
{
	if (font)
		font->grab();
	if (OverrideFont)
		OverrideFont->drop();
	OverrideFont = font;
	breakText();
}

void CGUIEditBox::setOverrideColor(video::SColor color)
{
	OverrideColor = color;
	OverrideColorEnabled = true;
}

void CGUIEditBox::enableOverrideColor(bool enable) { OverrideColorEnabled = enable; }

void CGUIEditBox::setDrawBorder(bool border) { Border = border; }

void CGUIEditBox::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
	HAlign = horizontal;
	VAlign = vertical;
}

void CGUIEditBox::setWordWrap(bool enable)
{
	WordWrap = enable;
	breakText();
}

bool CGUIEditBox::isWordWrapEnabled() const { return WordWrap; }

void CGUIEditBox::setMultiLine(bool enable) { MultiLine = enable; }

bool CGUIEditBox::isMultiLineEnabled() const { return MultiLine; }

void CGUIEditBox::setAutoScroll(bool enable) { AutoScroll = enable; }

bool CGUIEditBox::isAutoScrollEnabled() const { return AutoScroll; }

void CGUIEditBox::setPasswordBox(bool passwordBox, wchar_t passwordChar)
{
	PasswordBox = passwordBox;
	if (PasswordBox)
	{
		PasswordChar = passwordChar;
		setMultiLine(false);
		setWordWrap(false);
		BrokenText.clear();
	}
}

bool CGUIEditBox::isPasswordBox() const { return PasswordBox; }

void CGUIEditBox::setMax(u32 max)
{
	Max = max;
	if (Max && Text.size() > Max)
	{
		Text = Text.subString(0, static_cast<s32>(Max));
		// the drawn lines were broken from the longer text
		breakText();
	}
}

u32 CGUIEditBox::getMax() const { return Max; }

void CGUIEditBox::setText(const wchar_t* text)
{
	Text = text;
	CursorPos = static_cast<s32>(Text.size());
	HScrollPos = 0;
	clearMarks();
	breakText();
}

void CGUIEditBox::updateAbsolutePosition()
{
	IGUIElement::updateAbsolutePosition();
	breakText();
}

s32 CGUIEditBox::clampIndex(s32 index) const
{
	const s32 length = static_cast<s32>(Text.size());
	return index < 0 ? 0 : index > length ? length : index;
}

bool CGUIEditBox::drawsLines() const { return !PasswordBox && (WordWrap || MultiLine); }

s32 CGUIEditBox::lineCount() const
{
	return drawsLines() && BrokenText.size() ? static_cast<s32>(BrokenText.size()) : 1;
}

core::stringw CGUIEditBox::lineText(s32 line) const
{
	if (PasswordBox)
	{
		core::stringw mask;
		for (u32 i = 0; i < Text.size(); ++i)
			mask.append(PasswordChar);
		return mask;
	}
	if (drawsLines() && line >= 0 && static_cast<u32>(line) < BrokenText.size())
		return BrokenText[line];
	return Text;
}

s32 CGUIEditBox::lineStart(s32 line) const
{
	if (drawsLines() && line >= 0 && static_cast<u32>(line) < BrokenTextPositions.size())
		return BrokenTextPositions[line];
	return 0;
}

void CGUIEditBox::breakText()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if ((!WordWrap && !MultiLine) || !skin)
		return;
	BrokenText.clear();
	BrokenTextPositions.clear();
	IGUIFont* font = activeFont(OverrideFont, Environment);
	if (!font)
		return;
	LastBreakFont = font;

	core::stringw line, word, whitespace;
	s32 size = static_cast<s32>(Text.size());
	s32 lineWidth = 0;
	s32 lastLineStart = 0;
	const s32 available = RelativeRect.getWidth() - 6;

	for (s32 i = 0; i < size; ++i)
	{
		bool lineBreak = false;
		wchar_t c = Text.c_str()[i];
		if (c == L'\r')
		{
			lineBreak = true;
			c = L' ';
			if (i + 1 < size && Text.c_str()[i + 1] == L'\n')
			{
				Text = Text.subString(0, i + 1) + Text.subString(static_cast<u32>(i + 2), size - i - 2);
				--size;
			}
		}
		else if (c == L'\n')
		{
			lineBreak = true;
			c = L' ';
		}
		if (!MultiLine)
			lineBreak = false;

		if (c == L' ' || c == 0 || i == size - 1)
		{
			if (word.size())
			{
				const s32 whiteWidth = font->getDimension(whitespace.c_str()).width;
				const s32 wordWidth = font->getDimension(word.c_str()).width;
				if (WordWrap && s64(lineWidth) + wordWidth + whiteWidth > available)
				{
					lineWidth = wordWidth;
					BrokenText.push_back(line);
					BrokenTextPositions.push_back(lastLineStart);
					lastLineStart = i - static_cast<s32>(word.size());
					line = word;
				}
				else
				{
					line += whitespace;
					line += word;
					lineWidth += whiteWidth + wordWidth;
				}
				word = L"";
				whitespace = L"";
			}
			whitespace += c;
			if (lineBreak)
			{
				line += whitespace;
				line += word;
				BrokenText.push_back(line);
				BrokenTextPositions.push_back(lastLineStart);
				lastLineStart = i + 1;
				line = L"";
				word = L"";
				whitespace = L"";
				lineWidth = 0;
			}
		}
		else
			word += c;
	}
	line += whitespace;
	line += word;
	BrokenText.push_back(line);
	BrokenTextPositions.push_back(lastLineStart);
}

void CGUIEditBox::setTextRect(s32 line)
{
	IGUIFont* font = activeFont(OverrideFont, Environment);
	if (!font)
		return;
	core::dimension2d<s32> d;
	s32 count = 1;
	if (drawsLines())
	{
		d = font->getDimension(lineText(line).c_str());
		count = lineCount();
	}
	else
	{
		d = font->getDimension(Text.c_str());
		d.height = AbsoluteRect.getHeight();
	}
	d.height += font->getKerningHeight();

	const s32 fw = FrameRect.getWidth();
	const s32 fh = FrameRect.getHeight();
	s32 left, right, top;
	switch (HAlign)
	{
	case EGUIA_LOWERRIGHT:
		left = fw - d.width;
		right = fw;
		break;
	case EGUIA_CENTER:
		left = fw / 2 - d.width / 2;
		right = fw / 2 + d.width / 2;
		break;
	default:
		left = 0;
		right = d.width;
		break;
	}
	switch (VAlign)
	{
	case EGUIA_LOWERRIGHT:
		top = fh - count * d.height + d.height * line;
		break;
	case EGUIA_CENTER:
		top = fh / 2 - (count * d.height) / 2 + d.height * line;
		break;
	default:
		top = d.height * line;
		break;
	}
	CurrentTextRect.topLeft.X = left - HScrollPos + FrameRect.topLeft.X;
	CurrentTextRect.bottomRight.X = right - HScrollPos + FrameRect.topLeft.X;
	CurrentTextRect.topLeft.Y = top - VScrollPos + FrameRect.topLeft.Y;
	CurrentTextRect.bottomRight.Y = CurrentTextRect.topLeft.Y + d.height;
}

core::dimension2d<s32> CGUIEditBox::getTextDimension()
{
	setTextRect(0);
	core::rect<s32> r = CurrentTextRect;
	for (s32 i = 1; i < lineCount(); ++i)
	{
		setTextRect(i);
		if (CurrentTextRect.topLeft.X < r.topLeft.X)
			r.topLeft.X = CurrentTextRect.topLeft.X;
		if (CurrentTextRect.topLeft.Y < r.topLeft.Y)
			r.topLeft.Y = CurrentTextRect.topLeft.Y;
		if (CurrentTextRect.bottomRight.X > r.bottomRight.X)
			r.bottomRight.X = CurrentTextRect.bottomRight.X;
		if (CurrentTextRect.bottomRight.Y > r.bottomRight.Y)
			r.bottomRight.Y = CurrentTextRect.bottomRight.Y;
	}
	return core::dimension2d<s32>(r.getWidth(), r.getHeight());
}

s32 CGUIEditBox::getLineFromPos(s32 pos) const
{
	if (!drawsLines())
		return 0;
	// no broken lines (no font when they were broken): the whole text is line 0
	const s32 count = static_cast<s32>(BrokenTextPositions.size());
	if (!count)
		return 0;
	pos = clampIndex(pos);
	for (s32 i = 0; i < count; ++i)
		if (BrokenTextPositions[i] > pos)
			return i > 0 ? i - 1 : 0;
	return count - 1;
}

s32 CGUIEditBox::getCursorPos(s32 x, s32 y)
{
	IGUIFont* font = activeFont(OverrideFont, Environment);
	if (!font)
		return 0;
	const s32 count = lineCount();
	s32 clicked = -1;
	for (s32 i = 0; i < count; ++i)
	{
		setTextRect(i);
		if (i == 0 && y < CurrentTextRect.topLeft.Y)
			y = CurrentTextRect.topLeft.Y;
		if (i == count - 1 && y > CurrentTextRect.bottomRight.Y)
			y = CurrentTextRect.bottomRight.Y;
		if (y >= CurrentTextRect.topLeft.Y && y <= CurrentTextRect.bottomRight.Y)
		{
			clicked = i;
			break;
		}
	}
	if (clicked < 0)
		return 0;
	const core::stringw text = lineText(clicked);
	const s32 start = lineStart(clicked);
	s64 offset = s64(x) + 3 - CurrentTextRect.topLeft.X;
	if (offset < 0)
		offset = 0;
	const s32 index = font->getCharacterFromPos(text.c_str(), clampToS32(offset));
	return clampIndex(index != -1 ? start + index : start + static_cast<s32>(text.size()));
}

void CGUIEditBox::calculateScrollPos()
{
	IGUIFont* font = activeFont(OverrideFont, Environment);
	if (!AutoScroll || !font)
		return;
	const s32 cursorLine = getLineFromPos(CursorPos);
	setTextRect(cursorLine);

	if (!WordWrap)
	{
		const core::stringw text = MultiLine ? lineText(cursorLine) : lineText(0);
		const s32 start = MultiLine ? lineStart(cursorLine) : 0;
		const s32 column = clampIndex(CursorPos) - start;
		const s32 cursorStart = CurrentTextRect.topLeft.X + HScrollPos + textWidth(font, text, column);
		const s32 cursorEnd = cursorStart + font->getDimension(L"_ ").width;
		if (FrameRect.bottomRight.X < cursorEnd)
			HScrollPos = cursorEnd - FrameRect.bottomRight.X;
		else if (FrameRect.topLeft.X > cursorStart)
			HScrollPos = cursorStart - FrameRect.topLeft.X;
		else
			HScrollPos = 0;
	}

	if (CurrentTextRect.bottomRight.Y + VScrollPos > FrameRect.bottomRight.Y)
		VScrollPos = CurrentTextRect.bottomRight.Y + VScrollPos - FrameRect.bottomRight.Y;
	else if (CurrentTextRect.topLeft.Y + VScrollPos < FrameRect.topLeft.Y)
		VScrollPos = CurrentTextRect.topLeft.Y + VScrollPos - FrameRect.topLeft.Y;
	else
		VScrollPos = 0;
}

bool CGUIEditBox::OnEvent(const SEvent& event)
{
	GUISelfHold hold(this);
	if (isEnabled())
	{
		switch (event.EventType)
		{
		case EET_GUI_EVENT:
			if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST && event.GUIEvent.Caller == this)
			{
				MouseMarking = false;
				clearMarks();
			}
			break;
		case EET_MOUSE_INPUT_EVENT:
			if (processMouse(event))
				return true;
			break;
		case EET_KEY_INPUT_EVENT:
			if (processKey(event))
				return true;
			break;
		default:
			break;
		}
	}
	return IGUIElement::OnEvent(event);
}

bool CGUIEditBox::processMouse(const SEvent& event)
{
	const s32 x = event.MouseInput.X;
	const s32 y = event.MouseInput.Y;
	const bool focused = Environment && Environment->hasFocus(this);
	switch (event.MouseInput.Event)
	{
	case MousePressed:
		if (!focused)
		{
			BlinkStartTime = os::Timer::getTime();
			MouseMarking = true;
			CursorPos = getCursorPos(x, y);
			MarkBegin = MarkEnd = CursorPos;
		}
		else
		{
			if (!AbsoluteClipRect.isPointInside(core::position2d<s32>(x, y)))
				return false;
			CursorPos = getCursorPos(x, y);
			if (!MouseMarking)
				MarkBegin = CursorPos;
			MouseMarking = true;
			MarkEnd = CursorPos;
		}
		break;
	case MouseReleased:
		if (!focused)
			return false;
		CursorPos = getCursorPos(x, y);
		if (MouseMarking)
			MarkEnd = CursorPos;
		MouseMarking = false;
		break;
	case MouseMoved:
		if (!MouseMarking)
			return false;
		CursorPos = MarkEnd = getCursorPos(x, y);
		break;
	default:
		return false;
	}
	calculateScrollPos();
	return true;
}

void CGUIEditBox::replaceRange(s32 begin, s32 end, const core::stringw& insert)
{
	begin = clampIndex(begin);
	end = clampIndex(end);
	if (end < begin)
	{
		const s32 t = begin;
		begin = end;
		end = t;
	}
	const s32 length = static_cast<s32>(Text.size());
	core::stringw s = Text.subString(0, begin);
	s += insert;
	s += Text.subString(static_cast<u32>(end), length - end);
	Text = s;
}

void CGUIEditBox::copySelection() const
{
	if (PasswordBox || !Operator || MarkBegin == MarkEnd)
		return;
	const s32 a = clampIndex(MarkBegin < MarkEnd ? MarkBegin : MarkEnd);
	const s32 b = clampIndex(MarkBegin < MarkEnd ? MarkEnd : MarkBegin);
	const core::stringc s(Text.subString(static_cast<u32>(a), b - a));
	Operator->copyToClipboard(s.c_str());
}

bool CGUIEditBox::processKey(const SEvent& event)
{
	if (!event.KeyInput.PressedDown)
		return false;

	const s32 length = static_cast<s32>(Text.size());
	const bool selection = MarkBegin != MarkEnd;
	const s32 smaller = clampIndex(MarkBegin < MarkEnd ? MarkBegin : MarkEnd);
	const s32 larger = clampIndex(MarkBegin < MarkEnd ? MarkEnd : MarkBegin);
	const s32 key = event.KeyInput.Key;
	bool changed = false;

	if (event.KeyInput.Control)
	{
		switch (key)
		{
		case KeyEnd:
			if (event.KeyInput.Shift)
			{
				MarkBegin = CursorPos;
				MarkEnd = length;
			}
			else
				clearMarks();
			CursorPos = length;
			break;
		case KeyHome:
			if (event.KeyInput.Shift)
			{
				MarkBegin = 0;
				MarkEnd = CursorPos;
			}
			else
				clearMarks();
			CursorPos = 0;
			break;
		case KeyA:
			MarkBegin = 0;
			MarkEnd = length;
			break;
		case KeyC:
			copySelection();
			break;
		case KeyX:
			copySelection();
			if (isEnabled() && !PasswordBox && Operator && selection)
			{
				replaceRange(smaller, larger, core::stringw());
				CursorPos = smaller;
				clearMarks();
				changed = true;
			}
			break;
		case KeyV:
			if (isEnabled() && Operator)
			{
				const c8* clip = Operator->getTextFromClipboard();
				if (clip)
				{
					const core::stringw pasted(clip);
					const s32 at = selection ? smaller : clampIndex(CursorPos);
					const s32 to = selection ? larger : at;
					const u64 candidate = u64(length) - (to - at) + pasted.size();
					if (!Max || candidate <= Max)
					{
						replaceRange(at, to, pasted);
						CursorPos = at + static_cast<s32>(pasted.size());
					}
				}
				clearMarks();
				changed = true;
			}
			break;
		default:
			return false;
		}
	}
	else
	{
		switch (key)
		{
		case KeyBackspace:
		case KeyDelete:
			if (isEnabled() && length)
			{
				if (selection)
				{
					replaceRange(smaller, larger, core::stringw());
					CursorPos = smaller;
				}
				else
				{
					const s32 cursor = clampIndex(CursorPos);
					if (key == KeyBackspace)
					{
						if (cursor > 0)
							replaceRange(cursor - 1, cursor, core::stringw());
						CursorPos = cursor > 0 ? cursor - 1 : 0;
					}
					else
					{
						if (cursor < length)
							replaceRange(cursor, cursor + 1, core::stringw());
						CursorPos = clampIndex(cursor);
					}
				}
				BlinkStartTime = os::Timer::getTime();
				clearMarks();
				changed = true;
			}
			break;
		case KeyReturn:
			if (MultiLine)
				inputChar(L'\n');
			else
				reportGUIEvent(Parent, this, EGET_EDITBOX_ENTER);
			break;
		case KeyRight:
		{
			const s32 cursor = clampIndex(CursorPos);
			if (event.KeyInput.Shift)
			{
				if (cursor < length)
				{
					if (!selection)
						MarkBegin = cursor;
					MarkEnd = cursor + 1;
				}
			}
			else
				clearMarks();
			CursorPos = cursor < length ? cursor + 1 : cursor;
			BlinkStartTime = os::Timer::getTime();
			break;
		}
		case KeyHome:
		case KeyEnd:
		{
			s32 target = 0;
			if (WordWrap || MultiLine)
			{
				const s32 line = getLineFromPos(CursorPos);
				target = lineStart(line);
				if (key == KeyEnd)
				{
					target = clampIndex(target + static_cast<s32>(lineText(line).size()));
					if (target > 0 && (Text.c_str()[target - 1] == L'\r' || Text.c_str()[target - 1] == L'\n'))
						--target;
				}
			}
			else if (key == KeyEnd)
				target = length;
			if (event.KeyInput.Shift)
			{
				if (!selection)
					MarkBegin = CursorPos;
				MarkEnd = target;
			}
			else
				clearMarks();
			CursorPos = target;
			BlinkStartTime = os::Timer::getTime();
			break;
		}
		case KeyUp:
		case KeyDown:
		{
			if (!MultiLine && !(WordWrap && BrokenText.size() > 1))
				return false;
			const s32 line = getLineFromPos(CursorPos);
			const s32 anchor = !selection ? CursorPos : key == KeyUp ? larger : smaller;
			const s32 target = key == KeyUp ? line - 1 : line + 1;
			if (target >= 0 && target < lineCount())
			{
				const s32 column = clampIndex(CursorPos) - lineStart(line);
				const s32 neighbour = static_cast<s32>(lineText(target).size());
				// an empty neighbouring line would put the cursor before the text
				CursorPos = clampIndex(column > neighbour ? lineStart(target) + neighbour - 1
														  : lineStart(target) + column);
			}
			if (event.KeyInput.Shift)
			{
				MarkBegin = anchor;
				MarkEnd = CursorPos;
			}
			else
				clearMarks();
			break;
		}
		case KeyTab:
		case KeyShift:
		case KeyEscape:
			return false;
		default:
			if (key >= KeyF1 && key <= KeyF24)
				return false;
			inputChar(event.KeyInput.Char);
			break;
		}
	}

	if (changed)
		breakText();
	calculateScrollPos();
	return true;
}

void CGUIEditBox::inputChar(wchar_t c)
{
	if (!isEnabled())
		return;
	if (c != 0 && (!Max || Text.size() < Max))
	{
		core::stringw s;
		s.append(c);
		if (MarkBegin != MarkEnd)
		{
			const s32 smaller = clampIndex(MarkBegin < MarkEnd ? MarkBegin : MarkEnd);
			replaceRange(MarkBegin, MarkEnd, s);
			CursorPos = smaller + 1;
		}
		else
		{
			const s32 cursor = clampIndex(CursorPos);
			replaceRange(cursor, cursor, s);
			CursorPos = cursor + 1;
		}
		BlinkStartTime = os::Timer::getTime();
		clearMarks();
	}
	breakText();
}

void CGUIEditBox::draw()
{
	if (!isVisible())
		return;
	const bool focused = Environment->hasFocus(this);
	IGUISkin* skin = Environment->getSkin();
	if (!skin)
		return;

	FrameRect = AbsoluteRect;
	if (Border)
	{
		skin->draw3DSunkenPane(this, skin->getColor(EGDC_WINDOW), false, true, FrameRect, &AbsoluteClipRect);
		shrinkFrame();
	}
	core::rect<s32> localClip = FrameRect;
	localClip.clipAgainst(AbsoluteClipRect);

	if (IGUIFont* font = activeFont(OverrideFont, Environment))
	{
		if (LastBreakFont != font)
			breakText();

		const bool lines = drawsLines();
		const s32 smaller = clampIndex(MarkBegin < MarkEnd ? MarkBegin : MarkEnd);
		const s32 larger = clampIndex(MarkBegin < MarkEnd ? MarkEnd : MarkBegin);
		const s32 hlineStart = lines ? getLineFromPos(smaller) : 0;
		const s32 hlineCount = lines ? getLineFromPos(larger) - hlineStart + 1 : 1;
		const s32 count = lines ? lineCount() : 1;

		core::stringw line = lineText(0);
		s32 start = 0;
		if (Text.size())
		{
			const video::SColor savedColor = OverrideColor;
			const bool savedEnabled = OverrideColorEnabled;
			if (!isEnabled() && !OverrideColorEnabled)
			{
				OverrideColorEnabled = true;
				OverrideColor = skin->getColor(EGDC_GRAY_TEXT);
			}
			for (s32 i = 0; i < count; ++i)
			{
				setTextRect(i);
				line = lineText(i);
				start = lineStart(i);
				font->draw(line.c_str(), CurrentTextRect,
					OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_BUTTON_TEXT), false, true, &localClip);

				if (focused && MarkBegin != MarkEnd && i >= hlineStart && i < hlineStart + hlineCount)
				{
					const s32 length = static_cast<s32>(line.size());
					s32 from = 0, fromWidth = 0;
					if (i == hlineStart)
					{
						from = smaller - start;
						from = from < 0 ? 0 : from > length ? length : from;
						fromWidth = textWidth(font, line, from);
					}
					s32 to = length, toWidth;
					if (i == hlineStart + hlineCount - 1)
					{
						to = larger - start;
						to = to < from ? from : to > length ? length : to;
						toWidth = textWidth(font, line, to);
					}
					else
						toWidth = font->getDimension(line.c_str()).width;

					const s32 left = CurrentTextRect.topLeft.X;
					CurrentTextRect.topLeft.X = left + fromWidth;
					CurrentTextRect.bottomRight.X = left + toWidth;
					skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), CurrentTextRect, &localClip);
					const core::stringw selected = line.subString(static_cast<u32>(from), to - from);
					if (selected.size())
						font->draw(selected.c_str(), CurrentTextRect,
							OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_HIGH_LIGHT_TEXT), false,
							true, &localClip);
				}
			}
			OverrideColor = savedColor;
			OverrideColorEnabled = savedEnabled;
		}

		s32 cursorLine = 0;
		if (lines)
		{
			cursorLine = getLineFromPos(CursorPos);
			line = lineText(cursorLine);
			start = lineStart(cursorLine);
		}
		const s32 column = clampIndex(CursorPos) - start;
		const s32 cursorOffset = textWidth(font, line, column);

		if (focused && (os::Timer::getTime() - BlinkStartTime) % BlinkPeriod < BlinkShown)
		{
			setTextRect(cursorLine);
			CurrentTextRect.topLeft.X += cursorOffset;
			font->draw(L"_", CurrentTextRect, OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_BUTTON_TEXT),
				false, true, &localClip);
		}
	}
	IGUIElement::draw();
}

void CGUIEditBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	out->addBool("OverrideColorEnabled", OverrideColorEnabled);
	out->addColor("OverrideColor", OverrideColor);
	out->addInt("MaxChars", static_cast<s32>(Max));
	out->addBool("WordWrap", WordWrap);
	out->addBool("MultiLine", MultiLine);
	out->addBool("AutoScroll", AutoScroll);
	out->addBool("PasswordBox", PasswordBox);
	core::stringw ch;
	ch.append(PasswordChar);
	out->addString("PasswordChar", ch.c_str());
	out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
	out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
	IGUIEditBox::serializeAttributes(out, options);
}

void CGUIEditBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIEditBox::deserializeAttributes(in, options);
	setOverrideColor(in->getAttributeAsColor("OverrideColor"));
	enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
	setMax(static_cast<u32>(in->getAttributeAsInt("MaxChars")));
	setWordWrap(in->getAttributeAsBool("WordWrap"));
	setMultiLine(in->getAttributeAsBool("MultiLine"));
	setAutoScroll(in->getAttributeAsBool("AutoScroll"));
	const core::stringw ch = in->getAttributeAsStringW("PasswordChar");
	setPasswordBox(in->getAttributeAsBool("PasswordBox"), ch.size() ? ch.c_str()[0] : L'*');
	// a missing or unknown alignment stays -1, laid out as the upper left
	HAlign = in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames);
	VAlign = in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames);
}

} // namespace gui
} // namespace ruv
