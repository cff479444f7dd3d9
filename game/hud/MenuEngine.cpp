#include "game/hud/MenuEngine.h"

#include "game/app/Application.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/io/DataStream.h"
#include "game/io/ResStream.h"
#include "game/memory/Logger.h"
#include "game/touch_controls/Digits.h"
#include "game/touch_controls/MenuControlRecords.h"
#include "game/touch_controls/Thumbstick.h"

#include <cstring>

namespace
{
TouchScreenBase* touchScreen()
{
	return Application::s_instance ? Application::s_instance->GetTouchScreen() : nullptr;
}

template <class C, class R>
MenuControl* readControl(int type, MenuEngine& engine, MenuControl* parent, Structs::RecordReader& in)
{
	R record;
	if (!record.Read(in))
		return nullptr;
	C* control = new C(type, engine, parent);
	control->Load(record);
	return control;
}

char s_translation[16];
} // namespace

MenuEngine::MenuEngine()
	: rootCount(0), roots(), requestCount(0), requestKinds(), requestResIds(), requestValues(), frameCount(0),
	  touchFilter(), touchFilterCount(0)
{
	for (TouchSlot& s : touchSlots)
		s = TouchSlot{-1, nullptr};
}

MenuEngine::~MenuEngine()
{
	EnsureNotRendering();
	while (rootCount > 0)
		popOne();
}

// ---------------------------------------------------------------- reading

MenuControl* MenuEngine::CreateAndLoadControl(int resId, int value)
{
	ResStream file(resId);
	if (!file.IsValid())
	{
		logger::error("MenuEngine: no control tree %d\n", resId);
		return nullptr;
	}
	DataStream in(file, DataStream::ENDIAN_BIG);
	MenuControl* root = readSubtree(in, nullptr, resId, value, 0);
	if (!root)
		logger::error("MenuEngine: control tree %d is not valid\n", resId);
	return root;
}

MenuControl* MenuEngine::CreateAndLoadControl(DataStream& in, MenuControl* parent, int resId, int value)
{
	return readSubtree(in, parent, resId, value, 0);
}

MenuControl* MenuEngine::readSubtree(DataStream& in, MenuControl* parent, int resId, int value, int depth)
{
	Structs::RecordReader reader(in);
	if (depth >= MaxDepth)
	{
		reader.Fail("a control tree nests too deep");
		return nullptr;
	}
	if (in.Remaining() < 4)
	{
		reader.Fail("a control tree is cut");
		return nullptr;
	}
	const int type = in.Peek4();
	MenuControl* control = nullptr;
	switch (type)
	{
	case 0:
	case 1:
	case 2:
		control = readControl<MenuControl, Structs::MenuControlPure>(type, *this, parent, reader);
		break;
	case 3:
		control = readControl<Digits, Structs::DigitsPure>(type, *this, parent, reader);
		break;
	case 4:
		control = readControl<Thumbstick, Structs::ThumbstickPure>(type, *this, parent, reader);
		break;
	case 5:
		control = readControl<TouchPad, Structs::TouchPadPure>(type, *this, parent, reader);
		break;
	case 6:
		control = readControl<ThumbstickBase, Structs::ThumbstickBasePure>(type, *this, parent, reader);
		break;
	case 7:
		control = readControl<ThumbstickTip, Structs::ThumbstickTipPure>(type, *this, parent, reader);
		break;
	case 8:
		control = readControl<ReticleTargetter, Structs::ReticleTargetterPure>(type, *this, parent, reader);
		break;
	default:
		logger::error("MenuEngine: no control has type %d\n", type);
		return nullptr;
	}
	if (!control)
		return nullptr;
	control->resId = resId;
	control->userValue = value;
	const int children = reader.Int();
	if (!reader.ok() || children < 0 || children > MenuControl::MaxChildren)
	{
		if (reader.ok())
			logger::error("MenuEngine: a control announces %d children\n", children);
		delete control;
		return nullptr;
	}
	for (int i = 0; i < children; ++i)
	{
		MenuControl* child = readSubtree(in, control, resId, value, depth + 1);
		if (!child)
		{
			delete control;
			return nullptr;
		}
		control->AddChild(*child);
	}
	OnControlLoaded(control);
	return control;
}

MenuControl* MenuEngine::CreateControl(int type, MenuControl* parent)
{
	return type == 0 ? new MenuControl(0, *this, parent) : nullptr;
}

// ---------------------------------------------------------------- stack

void MenuEngine::pushLoaded(MenuControl* root)
{
	if (!root)
		return;
	if (rootCount >= MaxRoots)
	{
		logger::error("MenuEngine: no room for a tree above %d\n", MaxRoots);
		delete root;
		return;
	}
	roots[rootCount++] = root;
	++treeChanges;
	root->Init();
}

void MenuEngine::Push(MenuControl* root) { pushLoaded(root); }

void MenuEngine::Push(int resId, int value)
{
	if (rootCount >= MaxRoots)
	{
		logger::error("MenuEngine: no room for tree %d above %d\n", resId, MaxRoots);
		return;
	}
	pushLoaded(CreateAndLoadControl(resId, value));
}

void MenuEngine::popOne()
{
	if (rootCount == 0)
		return;
	freeAllSlots();
	MenuControl* top = roots[--rootCount];
	roots[rootCount] = nullptr;
	// filter entries of the tree go with it
	int kept = 0;
	for (int i = 0; i < touchFilterCount; ++i)
		if (touchFilter[i]->GetRootParent() != top)
			touchFilter[kept++] = touchFilter[i];
	touchFilterCount = kept;
	++treeChanges;
	delete top;
	if (rootCount == 0)
		frameCount = 0;
}

void MenuEngine::Pop() { popOne(); }

void MenuEngine::PopAll()
{
	EnsureNotRendering();
	while (rootCount > 0)
		popOne();
}

void MenuEngine::PopAllUnderRoot()
{
	if (rootCount == 0)
		return;
	MenuControl* top = roots[--rootCount];
	roots[rootCount] = nullptr;
	PopAll();
	roots[rootCount++] = top;
}

void MenuEngine::Switch(int resId, int value)
{
	const int before = rootCount;
	Push(resId, value);
	if (rootCount > before)
		PopAllUnderRoot();
}

int MenuEngine::GetRootResId() const { return rootCount ? roots[rootCount - 1]->resId : -1; }

void MenuEngine::Request(int kind, int resId, int value)
{
	if (requestCount >= MaxRequests)
	{
		logger::error("MenuEngine: request %d for tree %d refused, %d already wait\n", kind, resId, MaxRequests);
		return;
	}
	requestKinds[requestCount] = kind;
	requestResIds[requestCount] = resId;
	requestValues[requestCount] = value;
	++requestCount;
}

// ---------------------------------------------------------------- frame

void MenuEngine::Update(int dt)
{
	for (int i = 0; i < requestCount; ++i)
	{
		const int kind = requestKinds[i], resId = requestResIds[i], value = requestValues[i];
		switch (kind)
		{
		case REQUEST_PUSH:
			Push(resId, value);
			break;
		case REQUEST_POP:
			if (resId >= 0 && (rootCount == 0 || GetRootResId() != resId))
				break;
			EnsureNotRendering();
			popOne();
			break;
		case REQUEST_POP_ALL:
		case REQUEST_POP_ALL_PUSH:
			PopAll();
			if (kind == REQUEST_POP_ALL_PUSH)
				Push(resId, value);
			break;
		default:
			break;
		}
	}
	requestCount = 0;

	if (MenuControl* root = GetRoot())
	{
		if (TouchScreenBase* ts = touchScreen())
		{
			const MenuControl::Context screen = ScreenContext();
			for (auto it = ts->GetTouchListBegin(); it != ts->GetTouchListEnd(); ++it)
			{
				const TouchScreenBase::_TouchPointInfo& t = it->second;
				const int id = (int)it->first;
				if (!t.pressed)
				{
					UnmapTouch(id);
					continue;
				}
				const bool mapped = IsTouchMapped(id);
				MenuControl* hit = root->CollideTouchPoint(t.x, t.y, screen, mapped);
				if (!hit || !IsInTouchFilter(hit))
					continue;
				if (mapped)
					RemapTouch(id, hit);
				else
					MapTouch(id, hit);
			}
		}
		root->Update(dt);
	}
	++frameCount;
}

void MenuEngine::Render(float value, bool flag)
{
	if (MenuControl* root = GetRoot())
		root->Render(ScreenContext(value, flag));
}

MenuControl::Context MenuEngine::ScreenContext(float value, bool flag) const
{
	MenuControl::Context c;
	c.width = kScreenWidth;
	c.height = kScreenHeight;
	c.value = value;
	c.flag = flag;
	return c;
}

// ---------------------------------------------------------------- fingers

bool MenuEngine::MapTouch(int touchId, MenuControl* control)
{
	for (TouchSlot& s : touchSlots)
	{
		if (s.touchId != -1)
			continue;
		s.touchId = touchId;
		s.control = control;
		if (control)
		{
			control->UpdateTouchInfo();
			control->StoreTouchStartPosition();
		}
		return true;
	}
	return false;
}

bool MenuEngine::RemapTouch(MenuControl* from, MenuControl* to)
{
	for (TouchSlot& s : touchSlots)
	{
		if (s.control != from || !from)
			continue;
		s.control = to;
		from->UpdateTouchInfo();
		if (to)
		{
			to->UpdateTouchInfo();
			to->StoreTouchStartPosition();
		}
		return true;
	}
	return false;
}

bool MenuEngine::RemapTouch(int touchId, MenuControl* to)
{
	for (TouchSlot& s : touchSlots)
	{
		if (s.touchId != touchId)
			continue;
		MenuControl* previous = s.control;
		s.control = to;
		if (to)
		{
			to->UpdateTouchInfo();
			to->StoreTouchStartPosition();
		}
		if (previous)
			previous->UpdateTouchInfo();
		return true;
	}
	return false;
}

void MenuEngine::UnmapTouch(MenuControl* control)
{
	for (TouchSlot& s : touchSlots)
	{
		if (s.control != control)
			continue;
		s.touchId = -1;
		if (control)
			control->ResetTouchInfo();
		s.control = nullptr;
	}
}

void MenuEngine::UnmapTouch(int touchId)
{
	for (TouchSlot& s : touchSlots)
	{
		if (s.touchId != touchId)
			continue;
		s.touchId = -1;
		if (s.control)
			s.control->ResetTouchInfo();
		s.control = nullptr;
	}
}

void MenuEngine::freeAllSlots()
{
	for (TouchSlot& s : touchSlots)
	{
		s.touchId = -1;
		if (s.control)
			s.control->ResetTouchInfo();
		s.control = nullptr;
	}
}

void MenuEngine::UnmapAllTouch() { freeAllSlots(); }

MenuControl* MenuEngine::GetMappedControl(int touchId) const
{
	for (const TouchSlot& s : touchSlots)
		if (s.touchId == touchId)
			return s.control;
	return nullptr;
}

bool MenuEngine::IsTouchMapped(int touchId) const
{
	for (const TouchSlot& s : touchSlots)
		if (s.touchId == touchId)
			return true;
	return false;
}

const TouchScreenBase::_TouchPointInfo* MenuEngine::GetTouchPointInfo(MenuControl* control)
{
	TouchScreenBase* ts = touchScreen();
	if (!ts || !control)
		return nullptr;
	for (TouchSlot& s : touchSlots)
	{
		if (s.control != control)
			continue;
		if (s.touchId == -1)
			return nullptr;
		const TouchScreenBase::_TouchPointInfo* info = ts->getTouchPointInfo(s.touchId);
		if (!info)
		{
			s.touchId = -1;
			control->ResetTouchInfo();
			s.control = nullptr;
		}
		return info;
	}
	return nullptr;
}

bool MenuEngine::HasPointOnScreen() const
{
	TouchScreenBase* ts = touchScreen();
	TouchScreenBase::Point p;
	return ts && ts->getTouchPoint(1, p);
}

void MenuEngine::AddInTouchFilter(MenuControl* control)
{
	if (touchFilterCount >= MaxFilter)
	{
		logger::error("MenuEngine: the touch filter holds %d controls already\n", MaxFilter);
		return;
	}
	touchFilter[touchFilterCount++] = control;
}

bool MenuEngine::IsInTouchFilter(MenuControl* control) const
{
	if (touchFilterCount == 0)
		return true;
	for (int i = 0; i < touchFilterCount; ++i)
		if (touchFilter[i] == control)
			return true;
	return false;
}

MenuControl* MenuEngine::CollideCursor(int x, int y, bool steal)
{
	MenuControl* root = GetRoot();
	return root ? root->CollideTouchPoint(x, y, ScreenContext(), steal) : nullptr;
}

// ---------------------------------------------------------------- searching

MenuControl* MenuEngine::FindControlByName(const char* name)
{
	MenuControl* root = GetRoot();
	return root ? root->FindControlByName(name) : nullptr;
}

MenuControl* MenuEngine::FindControlByType(int type)
{
	MenuControl* root = GetRoot();
	return root ? root->FindControlByType(type) : nullptr;
}

void MenuEngine::RefreshControl(MenuControl* c)
{
	if (!c)
		return;
	OnControlLoaded(c);
	for (int i = 0; i < c->GetChildCount(); ++i)
		RefreshControl(c->GetChild(i));
}

void MenuEngine::RefreshAllControls()
{
	for (int i = 0; i < rootCount; ++i)
		RefreshControl(roots[i]);
}

void MenuEngine::ReloadTexts()
{
	for (int i = 0; i < rootCount; ++i)
		roots[i]->ReloadTexts();
}

// ---------------------------------------------------------------- texts

const char* MenuEngine::TranslateSpecialCode(const char*& p)
{
	if (!p || *p != '(')
		return nullptr;
	const char* close = std::strchr(p + 1, ')');
	if (!close || close - p - 1 >= 6)
		return nullptr;
	s_translation[0] = 0;
	char code[8];
	int n = 0;
	for (const char* c = p + 1; c < close; ++c)
		if (*c != 2)
			code[n++] = *c;
	code[n] = 0;
	struct Entry
	{
		const char* code;
		const char* text;
	};
	static const Entry table[] = {{"A", "\x0E"}, {"B", "\x0F"}, {"X", "\x10"}, {"Y", "\x11"}, {"V", "VERSION"},
		{"c", "\x01"}, {"St", "\x1A"}, {"Bk", "\x1A"}, {"DP", "\x1A"}, {"LS", "\x1A"}, {"RS", "\x1A"},
		{"XD", "\x1A"}, {"LB", "\x16"}, {"LT", "\x17"}, {"RB", "\x18"}, {"RT", "\x19"}, {"LN", ""}};
	for (const Entry& e : table)
	{
		if (std::strcmp(code, e.code) != 0)
			continue;
		std::strcpy(s_translation, e.text);
		p = close;
		return s_translation;
	}
	return nullptr;
}

char* MenuEngine::ResolveText(const char* text)
{
	if (!text)
		text = "";
	size_t length = 0;
	for (const char* p = text; *p; ++p)
	{
		const char* at = p;
		if (const char* t = TranslateSpecialCode(at))
		{
			length += std::strlen(t);
			p = at;
		}
		else
			++length;
	}
	char* out = (char*)CustomAlloc((unsigned)length + 2);
	if (!out)
		return nullptr;
	size_t o = 0;
	for (const char* p = text; *p; ++p)
	{
		const char* at = p;
		if (const char* t = TranslateSpecialCode(at))
		{
			const size_t n = std::strlen(t);
			std::memcpy(out + o, t, n);
			o += n;
			p = at;
		}
		else
			out[o++] = *p;
	}
	out[o] = out[o + 1] = 0;
	return out;
}
