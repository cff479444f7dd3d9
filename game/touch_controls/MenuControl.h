#ifndef GAME_TOUCH_CONTROLS_MENUCONTROL_H_INCLUDED
#define GAME_TOUCH_CONTROLS_MENUCONTROL_H_INCLUDED

#include "engine/core/rect.h"
#include "engine/core/vector2d.h"
#include "game/input/TouchScreenBase.h"
#include "game/state/StateAutomat.h"

#include <cstdint>

class AnimObject;
class MenuEngine;

namespace ruv
{
namespace gui
{
class IGUIFont;
}
} // namespace ruv

namespace Structs
{
struct MenuControlPure;
struct MenuControlState;
} // namespace Structs

//! A state of a control's machine; what it does is in its record.
class MenuControlState : public StateAutomat::State
{
public:
	MenuControlState(StateAutomat& machine, const Structs::SA_State& record) : State(machine, record) {}
	//! Also releases the record's script text.
	void FreeData() override;
	//! The record of a state of a control's machine: only SA_CreateState makes those states, from
	//! kind-14 records.
	static const Structs::MenuControlState& RecordOf(const StateAutomat::State& state);
};

//! One node of a touch-control tree: a box placed relative to its parent,
//! optionally with a sprite picture, a text, a state machine and a finger.
class MenuControl : public StateAutomat::Interface
{
public:
	typedef TouchScreenBase::_TouchPointInfo TouchInfo;

	//! The drawing and hit-test context handed down the tree.
	struct Context
	{
		int x = 0, y = 0;
		int width = 0, height = 0;
		float value = 0;
		bool flag = false;
	};

	static constexpr int MaxChildren = 64;
	static constexpr int MaxScripts = 8;
	static constexpr int MaxInteractions = 8;
	//! Scripts that run scripts (instructions 24, 25) nest at most this deep.
	static constexpr int MaxScriptDepth = 8;
	//! One run of the scripts (instruction 24 or 25 outside any) performs at most this
	//! many of their instructions: the list once at every depth.
	static constexpr int MaxScriptSteps = MaxScriptDepth * MaxScripts;
	//! Positions, sizes and distances from data are held within this many
	//! pixels, so that sums down a tree stay within an int.
	static constexpr int MaxCoordinate = 1 << 20;
	static int ClampCoordinate(int v) { return v < -MaxCoordinate ? -MaxCoordinate : (v > MaxCoordinate ? MaxCoordinate : v); }

	MenuControl(int type, MenuEngine& engine, MenuControl* parent);
	~MenuControl() override;
	MenuControl(const MenuControl&) = delete;
	MenuControl& operator=(const MenuControl&) = delete;

	// state machine owner
	Structs::SA_State* SA_CreateStateData(int kind, DataStream& in) override;
	StateAutomat::State* SA_CreateState(StateAutomat& machine, const Structs::SA_State& record) override;
	int SA_CheckCondition(const StateAutomat::State& state, int code) override;
	void SA_OnFocusGain(StateAutomat::State& state, bool restart) override;
	void SA_OnUpdate(StateAutomat::State& state, int dt) override;
	void SA_OnFocusLost(StateAutomat::State& state) override;

	virtual void Init();
	virtual void ResolveAll();
	virtual void ResolveText();
	virtual void ResolveAnimObject();
	virtual void ResolveSize();
	virtual void ResolvePosition();
	virtual const TouchInfo* UpdateTouchInfo();
	virtual void UpdateSelf(int dt);
	virtual void UpdateAnim(int dt);
	virtual void UpdateChildren(int dt);
	virtual void UpdateChildInteractions(int dt, bool afterChildren);
	virtual void RenderSelf(const Context& ctx);
	virtual void RenderChildren(const Context& ctx);
	virtual void RenderText(const char* text, const Context& ctx);
	virtual void RenderAnimObject(AnimObject* anim, const Context& ctx);
	virtual void ProcessScriptInstruction(int op, int arg, const char* text);
	virtual void PerformScripts();
	virtual void PerformScript(int index);
	virtual void SetAnim(int anim, int loop);
	virtual void ReloadTexts();

	//! The base record into the control.
	void Load(const Structs::MenuControlPure& record);

	// tree
	//! False (nothing added) when the control already has MaxChildren.
	bool AddChild(MenuControl& child);
	MenuControl* RemoveLastChild();
	MenuControl* GetChild(int i) const;
	int GetChildCount() const { return childCount; }
	MenuControl* GetParent() const { return parent; }
	MenuControl* GetRootParent();
	bool IsParent(MenuControl* c) const;
	MenuControl* FindControlByName(const char* text);
	MenuControl* FindControlByType(int code);

	// position
	ruv::core::vector2d<float> GetRelativePosition() const { return position; }
	void SetRelativePosition(float x, float y) { position = ruv::core::vector2d<float>(x, y); }
	void SetRelativePosition(const ruv::core::vector2d<float>& p) { position = p; }
	void ResetRelativePosition() { position = initialPosition; }
	ruv::core::vector2d<float> GetAnchorAbsolutePosition() const;
	void SetAbsolutePosition(float x, float y);
	void SetAbsolutePosition(const ruv::core::vector2d<float>& p) { SetAbsolutePosition(p.X, p.Y); }
	ruv::core::vector2d<float> GetPointAbsolutePosition(ruv::core::vector2d<float> p) const;
	ruv::core::vector2d<float> GetRelativePositionToAnchor(ruv::core::vector2d<float> p) const;
	ruv::core::vector2d<float> GetRelativeTouchPositionToAnchor() const;
	void SetChildrenAbsolutePosition(bool recursive, float x, float y);
	void SetChildrenAbsolutePosition(bool recursive, const ruv::core::vector2d<float>& p)
	{
		SetChildrenAbsolutePosition(recursive, p.X, p.Y);
	}
	void ResetChildrenRelativePosition(bool recursive);

	// picture and text
	void SetSprite(int id);
	void SetDefaultAnim(int loop) { SetAnim(defaultAnim, loop); }
	void SetClip(int flags, float fraction);
	void SetText(int id, bool resolve);
	void SetText(const char* s);
	void AssignTextStyleFrom(const MenuControl& o);
	void SetFontPresetColor(int i);
	void SetFontColor(uint32_t argb) { fontColor = argb; }
	int GetTextWidth(const char*) const { return 1; }
	int GetTextHeight(const char*) const { return 1; }
	const char* GetText() const { return text; }
	AnimObject* GetAnimObject() const { return anim; }

	// visibility
	void SetVisible(bool on);
	void ToggleVisible();
	bool IsVisible() const { return visible; }
	int GetAlpha() const { return alpha; }
	void SetAlpha(int a);
	void StartFadeIn(int speed) { fadeSpeed = speed; }
	void StartFadeOut(int speed) { fadeSpeed = -speed; }
	void UpdateAlpha(int dt);
	bool IsTransparent() const { return alpha == 0; }
	bool IsOpaque() const { return alpha == 255; }
	void StartBlink(int mode);
	void StopBlink();

	// life cycle
	void Update(int dt);
	void Activate();
	void DeActivate();
	void DeActivateChildren(bool recursive);
	void ResetAutomats();
	bool IsActive() const { return active; }
	void Render(const Context& ctx);
	Context CreateContext(const Context& ctx) const;

	// scripts and events
	bool DetectButtonEvent(int id, bool consume);
	bool DetectMenuControlEvent(int id, bool consume);
	bool DetectHUDEvent(int id, bool consume);

	// touch
	bool IsRelativePointInZone(int dx, int dy) const;
	bool IsPointInZone(int x, int y) const;
	bool IsTouchInZone() const;
	MenuControl* CollideTouchPoint(int x, int y, const Context& ctx, bool steal);
	bool HasValidTouchPoint() const { return touched && touchX >= 0 && touchY >= 0; }
	void StoreTouchStartPosition();
	void ResetTouchInfo();
	void ActivateTouchSteal(bool on) { touchSteal = on && canStealTouch; }
	void DisplaceRelativeToAnchor(MenuControl* other, int distance, float speed, bool pull);
	void DisplaceRelativeToZone(MenuControl* other, float speed, bool keepIn);
	void ExcludeFromZone(MenuControl* other, int) { DisplaceRelativeToZone(other, -frameFactor, false); }
	void KeepInZone(MenuControl* other, int) { DisplaceRelativeToZone(other, -frameFactor, true); }
	void Pull(MenuControl* other, int distance, int speed, int)
	{
		DisplaceRelativeToAnchor(other, distance, (float)speed * frameFactor, true);
	}

	int GetType() const { return type; }
	const char* GetName() const { return name; }
	MenuEngine& GetEngine() const { return *engine; }

	float frameFactor;
	StateAutomat* automat;
	int buttonEvent;
	int controlEvent;
	int signal;
	AnimObject* anim;
	int animIndex;
	int animLoop;
	ruv::gui::IGUIFont* font;
	char* text;
	uint32_t fontColor;
	bool interactionHold;
	ruv::core::vector2d<float> position;
	ruv::core::rect<int> clip;
	bool visible;
	int blinkMode;
	int blinkTimer;
	int blinkPeriod;
	int alpha;
	int fadeSpeed;
	bool active;
	bool touched;
	int touchX, touchY;
	int touchDX, touchDY;
	int touchStartX, touchStartY;
	bool touchEnabled;
	MenuControl* parent;
	int childCount;
	MenuControl** children;
	MenuControl* linked;
	MenuControl* interactionFirst[MaxInteractions];
	MenuControl* interactionSecond[MaxInteractions];
	MenuControl* touchSource;
	MenuEngine* engine;
	char* name;
	int type;
	int resId;
	int userValue;
	int anchorFlags;
	ruv::core::vector2d<float> initialPosition;
	int width, height;
	int zoneWidth, zoneHeight;
	int zoneShape;
	int boxX, boxY;
	int spriteId;
	int defaultAnim;
	int reserved1;
	int imageId;
	int reserved0;
	bool lazySprite;
	int textId;
	int fontId;
	float fontSize;
	uint32_t fontColorPresets[3];
	float percent;
	int valueB, valueA, valueC, valueD;
	int moveThreshold;
	bool canActivate, canShow, acceptsTouch, followTouch, snapBack, touchSteal, canStealTouch;
	int scriptCount;
	int scriptOps[MaxScripts];
	int scriptArgs[MaxScripts];
	//! Instructions of the scripts performed by the current (or last) run.
	int ScriptSteps = 0;
	int interactionCount;
	int interactionKinds[MaxInteractions];
	char* interactionFirstNames[MaxInteractions];
	char* interactionSecondNames[MaxInteractions];
	int interactionDistances[MaxInteractions];
	int interactionSpeeds[MaxInteractions];
	int interactionExtras[MaxInteractions];
	char* linkedName;
	char* touchSourceName;

protected:
	//! Clears the finger state as DeActivate does.
	void clearFinger();
	//! Runs a call into the control's own machine; an Enter or Exit that the
	//! machine's callbacks ask for meanwhile waits until it returns, since the
	//! machine's guard does not cover re-entering itself.
	template <class F>
	void inMachine(F call);
	void enterMachine();
	void exitMachine();
	void dropInteractions();

	int MachineDepth;
	//! 0 none, 1 enter, 2 exit
	int DeferredMachineCall;
	int ScriptDepth;
};

#endif
