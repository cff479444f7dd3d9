#include "game/touch_controls/MenuControl.h"

#include "engine/device/VezirariDevice.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"
#include "engine/video/SColor.h"
#include "game/app/Application.h"
#include "game/hud/MenuEngine.h"
#include "game/sprites/AnimObject.h"
#include "game/text/StringMgr.h"
#include "game/touch_controls/MenuControlRecords.h"

#include <cmath>
#include <cstring>

namespace
{
const float FrameMs = 33.333332f;

char* copyText(const char* s)
{
	if (!s)
		return nullptr;
	const size_t n = std::strlen(s);
	char* copy = (char*)CustomAlloc((unsigned)n + 1);
	if (copy)
		std::memcpy(copy, s, n + 1);
	return copy;
}

int clampAlpha(int a) { return a < 0 ? 0 : (a > 255 ? 255 : a); }

} // namespace

const Structs::MenuControlState& MenuControlState::RecordOf(const StateAutomat::State& state)
{
	return *static_cast<const Structs::MenuControlState*>(state.Record);
}

void MenuControlState::FreeData()
{
	Structs::MenuControlState* record = const_cast<Structs::MenuControlState*>(&MenuControlState::RecordOf(*this));
	record->FreeAll();
}

MenuControl::MenuControl(int type_, MenuEngine& engine_, MenuControl* parent_)
	: frameFactor(0), automat(nullptr), buttonEvent(-1), controlEvent(-1), signal(0), anim(nullptr), animIndex(-1),
	  animLoop(0), font(nullptr), text(nullptr), fontColor(0xFF111111u), interactionHold(false), position(-1, -1),
	  clip(0, 0, 480, 320), visible(false), blinkMode(-1), blinkTimer(0), blinkPeriod(0), alpha(255), fadeSpeed(0),
	  active(true), touched(false), touchX(-1), touchY(-1), touchDX(0), touchDY(0), touchStartX(-1), touchStartY(-1),
	  touchEnabled(false), parent(parent_), childCount(0), children(nullptr), linked(nullptr), touchSource(nullptr),
	  engine(&engine_), name(nullptr), type(type_), resId(-1), userValue(0), anchorFlags(0), initialPosition(-1, -1),
	  width(-1), height(-1), zoneWidth(-1), zoneHeight(-1), zoneShape(-1), boxX(0), boxY(0), spriteId(-1),
	  defaultAnim(0), reserved1(0), imageId(-1), reserved0(-1), lazySprite(false), textId(-1), fontId(-1),
	  fontSize(1.0f), percent(1.0f), valueB(0), valueA(0), valueC(0), valueD(0), moveThreshold(0), canActivate(true),
	  canShow(true), acceptsTouch(false), followTouch(false), snapBack(false), touchSteal(false), canStealTouch(true),
	  scriptCount(0), interactionCount(0), linkedName(nullptr), touchSourceName(nullptr), MachineDepth(0),
	  DeferredMachineCall(0), ScriptDepth(0)
{
	fontColorPresets[0] = 0xFFEEEEEEu;
	fontColorPresets[1] = 0xBBFF0000u;
	fontColorPresets[2] = 0xBBAAAAAAu;
	for (int i = 0; i < MaxInteractions; ++i)
	{
		interactionFirst[i] = interactionSecond[i] = nullptr;
		interactionFirstNames[i] = interactionSecondNames[i] = nullptr;
		interactionKinds[i] = interactionDistances[i] = interactionSpeeds[i] = interactionExtras[i] = 0;
	}
	for (int i = 0; i < MaxScripts; ++i)
		scriptOps[i] = scriptArgs[i] = 0;
}

MenuControl::~MenuControl()
{
	delete anim;
	for (int i = 0; i < childCount; ++i)
		delete children[i];
	dropInteractions();
	CustomFree(linkedName);
	CustomFree(touchSourceName);
	delete[] children;
	CustomFree(name);
	CustomFree(text);
	delete automat;
}

void MenuControl::dropInteractions()
{
	for (int i = 0; i < MaxInteractions; ++i)
	{
		CustomFree(interactionFirstNames[i]);
		CustomFree(interactionSecondNames[i]);
		interactionFirstNames[i] = interactionSecondNames[i] = nullptr;
		interactionFirst[i] = interactionSecond[i] = nullptr;
	}
	interactionCount = 0;
}

// ---------------------------------------------------------------- loading

void MenuControl::Load(const Structs::MenuControlPure& r)
{
	// coordinates from data are bounded before they are summed and truncated
	const int x = ClampCoordinate(r.x), y = ClampCoordinate(r.y);
	CustomFree(name);
	name = copyText(r.name.get());
	anchorFlags = r.anchorFlags;
	position = initialPosition = ruv::core::vector2d<float>((float)x, (float)y);
	width = ClampCoordinate(r.width);
	height = ClampCoordinate(r.height);
	zoneWidth = ClampCoordinate(r.zoneWidth);
	zoneHeight = ClampCoordinate(r.zoneHeight);
	zoneShape = r.zoneShape;
	if (name)
	{
		if (std::strcmp(name, "Thumbstick_move") == 0)
			position = initialPosition = ruv::core::vector2d<float>((float)(x + 10), (float)(y - 10));
		else if (std::strcmp(name, "Thumbstick_move_base") == 0)
		{
			width += 20;
			height += 20;
		}
		else if (std::strcmp(name, "move_dead_zone") == 0)
		{
			position = initialPosition = ruv::core::vector2d<float>((float)(x + 15), (float)(y - 15));
			width += 20;
			height += 20;
		}
	}
	if (r.textId != textId)
	{
		textId = r.textId;
		if (textId == -1)
		{
			CustomFree(text);
			text = nullptr;
		}
	}
	spriteId = r.spriteId;
	defaultAnim = r.defaultAnim;
	reserved1 = r.reserved1;
	imageId = r.imageId;
	reserved0 = r.reserved0;
	lazySprite = r.lazySprite != 0;
	fontSize = (float)r.fontSize;
	fontColorPresets[0] = (uint32_t)r.fontColor;
	fontColorPresets[1] = (uint32_t)r.fontColorPreset1;
	fontColorPresets[2] = (uint32_t)r.fontColorPreset2;
	fontColor = fontColorPresets[0];
	percent = (float)(r.percent / 100.0);
	alpha = clampAlpha(r.alpha);
	if (anim)
		anim->SetAlpha(alpha);
	if (r.automatonId != -1)
	{
		delete automat;
		automat = new StateAutomat(*this, nullptr);
		automat->Load(r.automatonId);
	}
	valueB = r.valueB;
	valueA = r.valueA;
	valueC = r.valueC;
	valueD = r.valueD;
	moveThreshold = 1;
	blinkPeriod = r.blinkPeriod;
	canActivate = r.canActivate != 0;
	active = canActivate && r.startsActive != 0;
	canShow = r.canShow != 0;
	visible = canShow && r.startsVisible != 0;
	touchEnabled = r.touchEnabled != 0;
	acceptsTouch = r.acceptsTouch != 0;
	CustomFree(touchSourceName);
	touchSourceName = copyText(r.touchSourceName.get());
	followTouch = r.followTouch != 0;
	snapBack = r.snapBack != 0;
	touchSteal = r.touchStealOn != 0;
	canStealTouch = r.canStealTouch != 0;
	CustomFree(linkedName);
	linkedName = copyText(r.linkedName.get());

	// lists longer than the control holds are cut to what every list has
	size_t scripts = std::min(r.scriptOps.size(), r.scriptArgs.size());
	scriptCount = (int)std::min(scripts, (size_t)MaxScripts);
	for (int i = 0; i < scriptCount; ++i)
	{
		scriptOps[i] = r.scriptOps[(size_t)i];
		scriptArgs[i] = r.scriptArgs[(size_t)i];
	}
	dropInteractions();
	if (!r.interactionFirstNames.empty() && r.interactionFirstNames[0])
	{
		size_t rows = r.interactionKinds.size();
		rows = std::min(rows, r.interactionFirstNames.size());
		rows = std::min(rows, r.interactionSecondNames.size());
		rows = std::min(rows, r.interactionDistances.size());
		rows = std::min(rows, r.interactionSpeeds.size());
		rows = std::min(rows, r.interactionExtras.size());
		interactionCount = (int)std::min(rows, (size_t)MaxInteractions);
		for (int i = 0; i < interactionCount; ++i)
		{
			interactionKinds[i] = r.interactionKinds[(size_t)i];
			interactionFirstNames[i] = copyText(r.interactionFirstNames[(size_t)i].get());
			interactionSecondNames[i] = copyText(r.interactionSecondNames[(size_t)i].get());
			interactionDistances[i] = ClampCoordinate(r.interactionDistances[(size_t)i]);
			interactionSpeeds[i] = r.interactionSpeeds[(size_t)i];
			interactionExtras[i] = r.interactionExtras[(size_t)i];
		}
	}
}

Structs::SA_State* MenuControl::SA_CreateStateData(int kind, DataStream& in)
{
	if (kind != Structs::MenuControlState::Kind)
		return nullptr;
	return Structs::MenuControlState::Create(in);
}

StateAutomat::State* MenuControl::SA_CreateState(StateAutomat& machine, const Structs::SA_State& record)
{
	return record.type == Structs::MenuControlState::Kind ? new MenuControlState(machine, record) : nullptr;
}

// ---------------------------------------------------------------- tree

bool MenuControl::AddChild(MenuControl& child)
{
	if (childCount >= MaxChildren)
		return false;
	if (!children)
		children = new MenuControl*[MaxChildren]();
	children[childCount++] = &child;
	return true;
}

MenuControl* MenuControl::RemoveLastChild()
{
	if (childCount == 0)
		return nullptr;
	MenuControl* last = children[--childCount];
	children[childCount] = nullptr;
	return last;
}

MenuControl* MenuControl::GetChild(int i) const { return i >= 0 && i < childCount ? children[i] : nullptr; }

MenuControl* MenuControl::GetRootParent()
{
	MenuControl* c = this;
	while (c->parent)
		c = c->parent;
	return c;
}

bool MenuControl::IsParent(MenuControl* c) const
{
	for (const MenuControl* p = this; p->parent; p = p->parent)
		if (p == c)
			return true;
	return false;
}

MenuControl* MenuControl::FindControlByName(const char* text_)
{
	if (!text_)
		return nullptr;
	if (name && std::strcmp(name, text_) == 0)
		return this;
	for (int i = 0; i < childCount; ++i)
		if (MenuControl* found = children[i]->FindControlByName(text_))
			return found;
	return nullptr;
}

MenuControl* MenuControl::FindControlByType(int code)
{
	if (type == code)
		return this;
	for (int i = 0; i < childCount; ++i)
		if (MenuControl* found = children[i]->FindControlByType(code))
			return found;
	return nullptr;
}

// ---------------------------------------------------------------- position

ruv::core::vector2d<float> MenuControl::GetAnchorAbsolutePosition() const
{
	ruv::core::vector2d<float> p = position;
	for (const MenuControl* a = parent; a; a = a->parent)
		p += a->position;
	return p;
}

void MenuControl::SetAbsolutePosition(float x, float y)
{
	const ruv::core::vector2d<float> anchor = GetAnchorAbsolutePosition();
	position.X += x - anchor.X;
	position.Y += y - anchor.Y;
}

ruv::core::vector2d<float> MenuControl::GetPointAbsolutePosition(ruv::core::vector2d<float> p) const
{
	for (const MenuControl* a = parent; a; a = a->parent)
		p += a->position;
	return p;
}

ruv::core::vector2d<float> MenuControl::GetRelativePositionToAnchor(ruv::core::vector2d<float> p) const
{
	return p - GetAnchorAbsolutePosition();
}

ruv::core::vector2d<float> MenuControl::GetRelativeTouchPositionToAnchor() const
{
	if (touchX == -1 || touchY == -1)
		return ruv::core::vector2d<float>(0, 0);
	return GetRelativePositionToAnchor(ruv::core::vector2d<float>((float)touchX, (float)touchY));
}

void MenuControl::SetChildrenAbsolutePosition(bool recursive, float x, float y)
{
	for (int i = 0; i < childCount; ++i)
	{
		children[i]->SetAbsolutePosition(x, y);
		if (recursive)
			children[i]->SetChildrenAbsolutePosition(true, x, y);
	}
}

void MenuControl::ResetChildrenRelativePosition(bool recursive)
{
	for (int i = 0; i < childCount; ++i)
	{
		children[i]->ResetRelativePosition();
		if (recursive)
			children[i]->ResetChildrenRelativePosition(true);
	}
}

// ---------------------------------------------------------------- picture and text

void MenuControl::SetSprite(int id)
{
	if (id == spriteId)
		return;
	spriteId = id;
	ResolveAll();
}

void MenuControl::SetAnim(int anim_, int loop)
{
	if (!anim)
		return;
	if (anim_ < 0)
	{
		animLoop = 0;
		return;
	}
	animLoop = loop;
	if (anim_ >= anim->GetNumAnims())
		anim_ = 0;
	animIndex = anim_;
	anim->SetAnim(anim_, loop);
}

void MenuControl::UpdateAnim(int dt)
{
	if (anim)
		anim->Update(dt);
}

void MenuControl::SetClip(int flags, float fraction)
{
	if (!anim)
		return;
	const rect* r = anim->GetCurrentFrameRect();
	if (!r)
		return;
	// a fraction from outside may be NaN or out of range
	if (!std::isfinite(fraction))
		fraction = 0;
	fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
	const float w = (float)r->Width(), h = (float)r->Height();
	const ruv::core::vector2d<float> a = GetAnchorAbsolutePosition();
	clip = ruv::core::rect<int>((int)(a.X - w * 0.5f), (int)(a.Y - h * 0.5f), (int)(a.X + w * 0.5f),
		(int)(a.Y + h * 0.5f));
	if ((flags & 2) && !(flags & 1))
	{
		const float kept = w * fraction;
		int n = (int)kept;
		if (kept - (float)n > 0.5f)
			++n;
		clip.bottomRight.X = clip.topLeft.X + n;
	}
	if ((flags & 16) && !(flags & 8))
		clip.topLeft.Y = (int)((float)clip.topLeft.Y + h * (1 - fraction));
	anim->SetClip(clip);
}

void MenuControl::SetText(int id, bool resolve)
{
	if (id != textId)
	{
		textId = id;
		if (id == -1)
		{
			CustomFree(text);
			text = nullptr;
		}
	}
	if (resolve)
		ResolveText();
}

void MenuControl::SetText(const char* s)
{
	textId = -1;
	CustomFree(text);
	text = copyText(s);
	ResolveText();
}

void MenuControl::ReloadTexts()
{
	ResolveText();
	for (int i = 0; i < childCount; ++i)
		children[i]->ReloadTexts();
}

void MenuControl::AssignTextStyleFrom(const MenuControl& o)
{
	fontSize = o.fontSize;
	fontColorPresets[0] = o.fontColorPresets[0];
	fontColorPresets[1] = o.fontColorPresets[1];
	fontColor = o.fontColor;
}

void MenuControl::SetFontPresetColor(int i)
{
	if (i >= 0 && i < 3)
		fontColor = fontColorPresets[i];
}

// ---------------------------------------------------------------- visibility

void MenuControl::SetVisible(bool on)
{
	if (canShow)
		visible = on;
}

void MenuControl::ToggleVisible()
{
	if (canShow)
		visible = !visible;
}

void MenuControl::SetAlpha(int a)
{
	alpha = clampAlpha(a);
	if (anim)
		anim->SetAlpha(alpha);
}

void MenuControl::UpdateAlpha(int)
{
	if (fadeSpeed == 0 || (fadeSpeed < 0 && alpha == 0) || (fadeSpeed > 0 && alpha == 255))
		return;
	const float a = (float)alpha + (float)fadeSpeed * frameFactor;
	SetAlpha(a < 0 ? 0 : (a > 255 ? 255 : (int)a));
}

void MenuControl::StartBlink(int mode)
{
	blinkMode = mode;
	SetAlpha(255);
	blinkTimer = blinkPeriod;
}

void MenuControl::StopBlink()
{
	SetAlpha(255);
	blinkMode = -1;
}

// ---------------------------------------------------------------- life cycle

template <class F>
void MenuControl::inMachine(F call)
{
	++MachineDepth;
	call();
	--MachineDepth;
	// a callback may ask for several in turn: the last one stands
	while (MachineDepth == 0 && DeferredMachineCall != 0 && automat)
	{
		const int pending = DeferredMachineCall;
		DeferredMachineCall = 0;
		++MachineDepth;
		if (pending == 1)
			automat->Enter(true);
		else
			automat->Exit();
		--MachineDepth;
	}
}

void MenuControl::enterMachine()
{
	if (!automat)
		return;
	if (MachineDepth > 0)
		DeferredMachineCall = 1;
	else
		inMachine([this] { automat->Enter(true); });
}

void MenuControl::exitMachine()
{
	if (!automat)
		return;
	if (MachineDepth > 0)
		DeferredMachineCall = 2;
	else
		inMachine([this] { automat->Exit(); });
}

void MenuControl::Init()
{
	ResolveAll();
	SetAlpha(alpha);
	touchSource = engine->FindControlByName(touchSourceName);
	linked = engine->FindControlByName(linkedName);
	for (int i = 0; i < interactionCount; ++i)
	{
		interactionFirst[i] = engine->FindControlByName(interactionFirstNames[i]);
		interactionSecond[i] = engine->FindControlByName(interactionSecondNames[i]);
		if (!interactionFirst[i] || !interactionSecond[i])
		{
			dropInteractions();
			break;
		}
	}
	enterMachine();
	for (int i = 0; i < childCount; ++i)
		children[i]->Init();
}

void MenuControl::Update(int dt)
{
	frameFactor = (float)dt / FrameMs;
	if (!active)
		return;
	// a period of 0 or less would never be made up: such a control does not blink
	if (blinkMode != -1 && blinkPeriod > 0)
	{
		long long timer = (long long)blinkTimer - dt;
		if (timer < 0)
			timer += ((-timer + blinkPeriod - 1) / blinkPeriod) * blinkPeriod;
		blinkTimer = (int)timer;
	}
	UpdateTouchInfo();
	UpdateAlpha(dt);
	UpdateSelf(dt);
	UpdateAnim(dt);
	UpdateChildInteractions(dt, false);
	UpdateChildren(dt);
	UpdateChildInteractions(dt, true);
}

void MenuControl::UpdateChildren(int dt)
{
	for (int i = 0; i < childCount; ++i)
		children[i]->Update(dt);
}

void MenuControl::clearFinger()
{
	touched = false;
	touchX = touchY = touchStartX = touchStartY = -1;
}

void MenuControl::Activate()
{
	if (!canActivate)
		return;
	active = true;
	enterMachine();
}

void MenuControl::DeActivate()
{
	clearFinger();
	active = false;
	exitMachine();
	if (anim)
	{
		animIndex = 0;
		animLoop = 0;
		anim->SetAnim(0, 0);
		anim->Time = 0;
	}
}

void MenuControl::DeActivateChildren(bool recursive)
{
	for (int i = 0; i < childCount; ++i)
	{
		children[i]->DeActivate();
		if (recursive)
			children[i]->DeActivateChildren(true);
	}
}

void MenuControl::ResetAutomats() { exitMachine(); }

void MenuControl::UpdateSelf(int dt)
{
	if (!automat)
		return;
	const bool had = automat->IsEntered();
	inMachine([this, dt] { automat->Update(dt); });
	if (had && !automat->IsEntered())
		DeActivate();
}

// ---------------------------------------------------------------- resolving

void MenuControl::ResolveAll()
{
	ResolveText();
	if (!lazySprite)
		ResolveAnimObject();
	ResolveSize();
	ResolvePosition();
}

void MenuControl::ResolveAnimObject()
{
	delete anim;
	anim = nullptr;
	if (spriteId == -1)
		return;
	anim = new AnimObject();
	anim->Load(spriteId, imageId);
	anim->SetAnim(animIndex < 0 ? defaultAnim : animIndex);
	anim->SetAlpha(alpha);
}

void MenuControl::ResolveSize()
{
	if (width == -1 || height == -1)
	{
		const rect* r = anim ? anim->GetCurrentFrameRect() : nullptr;
		if (r)
		{
			width = r->Width();
			height = r->Height();
		}
		else if (!anim && text)
			width = height = 1;
	}
	if (zoneWidth == -1 || zoneHeight == -1)
	{
		zoneWidth = width;
		zoneHeight = height;
	}
}

void MenuControl::ResolvePosition()
{
	if (anchorFlags & 1)
		boxX = (int)position.X;
	else if (anchorFlags & 2)
		boxX = (int)(position.X - (float)width);
	else if (anchorFlags & 4)
		boxX = (int)(position.X - (float)(width / 2));
	if (anchorFlags & 8)
		boxY = (int)position.Y;
	else if (anchorFlags & 16)
		boxY = (int)(position.Y - (float)height);
	else if (anchorFlags & 32)
		boxY = (int)(position.Y - (float)(height / 2));
	if (const rect* r = anim ? anim->GetCurrentFrameRect() : nullptr)
	{
		boxX = (int)position.X + r->left;
		boxY = (int)position.Y + r->top;
	}
}

void MenuControl::ResolveText()
{
	// No data gives a control a font id, so no font is looked up: texts are
	// resolved and drawn only by a font set from code.
	if (textId != -1)
	{
		StringMgr* strings = StringMgr::Get();
		const char* localized = strings ? strings->GetString(textId) : nullptr;
		CustomFree(text);
		text = MenuEngine::ResolveText(localized ? localized : "");
	}
}

// ---------------------------------------------------------------- drawing

void MenuControl::Render(const Context& ctx)
{
	if (!visible)
		return;
	if (blinkPeriod > 0)
	{
		const int half = blinkPeriod / 2;
		if (blinkMode == 0 && blinkTimer < half)
			return;
		if (blinkMode == 1 && half > 0)
			SetAlpha((int)(std::fabs((double)(blinkTimer - half)) / half * 255.0));
	}
	ResolveSize();
	ResolvePosition();
	RenderSelf(ctx);
	RenderChildren(ctx);
}

void MenuControl::RenderSelf(const Context& ctx)
{
	if (lazySprite && spriteId != -1 && !anim)
	{
		const float x0 = (float)(ctx.x + boxX), y0 = (float)(ctx.y + boxY);
		if (x0 < 240.0f && x0 + (float)width > -240.0f && y0 < 160.0f && y0 + (float)height > -160.0f)
			ResolveAnimObject();
	}
	if (anim)
		RenderAnimObject(anim, ctx);
	if (text)
		RenderText(text, ctx);
}

void MenuControl::RenderAnimObject(AnimObject* a, const Context& ctx)
{
	const rect* r = a->GetCurrentFrameRect();
	const int left = r ? r->left : 0, top = r ? r->top : 0;
	a->SetPosition((float)(ctx.x + boxX - left), (float)(ctx.y + boxY - top), 0);
	a->Draw();
}

void MenuControl::RenderText(const char* s, const Context& ctx)
{
	Application* app = Application::s_instance;
	if (!font || !app || !app->GetDevice() || !app->GetDevice()->getGUIEnvironment())
		return;
	app->GetDevice()->getGUIEnvironment()->getSkin()->setFont(font, (ruv::gui::EGUI_DEFAULT_FONT)3);
	ruv::core::rect<int> area(ctx.x + boxX, ctx.y + boxY, ctx.x + boxX + width, ctx.y + boxY + height);
	StringMgr::printString(s, area, ruv::video::fromARGB(fontColor), true, true, true, 3);
}

MenuControl::Context MenuControl::CreateContext(const Context& ctx) const
{
	Context c;
	c.x = (int)((float)ctx.x + position.X);
	c.y = (int)((float)ctx.y + position.Y);
	c.width = width;
	c.height = height;
	c.value = ctx.value;
	c.flag = ctx.flag;
	return c;
}

void MenuControl::RenderChildren(const Context& ctx)
{
	const Context c = CreateContext(ctx);
	for (int i = 0; i < childCount; ++i)
		children[i]->Render(c);
}
