// The touch control as the owner of its state machine: conditions, state
// callbacks and the instruction set of states and scripts.
#include "game/touch_controls/MenuControl.h"

#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/objects/Gameplay.h"
#include "game/sprites/AnimObject.h"
#include "game/touch_controls/MenuControlRecords.h"

#include <cmath>

namespace
{
Hud* runningHud() { return Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr; }

int animationOver(const MenuControl& c, const Structs::MenuControlState& s)
{
	if (s.animation >= 0 && c.anim && c.anim->GetLoop() >= 0)
		return c.anim->IsPlayingAnim() ? 0 : 1;
	return 1;
}
} // namespace

int MenuControl::SA_CheckCondition(const StateAutomat::State& state, int code)
{
	const Structs::MenuControlState& s = MenuControlState::RecordOf(state);
	Hud* hud = runningHud();
	switch (code)
	{
	case -1:
	case 17:
		return animationOver(*this, s);
	case 22:
		return active;
	case 230:
		return touched;
	case 231:
		return touched && IsTouchInZone();
	case 232:
		return DetectButtonEvent(s.eventId, true);
	case 233:
		return DetectMenuControlEvent(s.eventId, true);
	case 234:
		return hud ? hud->DetectEvent(s.hudEvent, false) : 0;
	case 235:
		return valueA;
	case 236:
		return valueB;
	case 237:
		return valueC;
	case 238:
		return valueD;
	case 239:
		return signal;
	case 240:
	{
		if (!touched || touchX < 0 || touchY < 0)
			return 0;
		const double dx = (double)touchX - touchStartX, dy = (double)touchY - touchStartY;
		return (int)std::sqrt(dx * dx + dy * dy) > moveThreshold;
	}
	case 241:
		return childCount > 0 && children[0] && children[0]->active;
	case 242:
		return linked && linked->active;
	case 245:
		return hud ? hud->HasGrenadeInProximity() : 0;
	case 246:
		return hud ? hud->HasFragGrenadeInProximity() : 0;
	case 247:
		return hud ? hud->HasFlashGrenadeInProximity() : 0;
	default:
		return 0;
	}
}

void MenuControl::SA_OnFocusGain(StateAutomat::State& state, bool)
{
	const Structs::MenuControlState& s = MenuControlState::RecordOf(state);
	SetAnim(s.animation, s.loop);
	if (s.enterOp != -1)
		ProcessScriptInstruction(s.enterOp, s.enterArg, s.scriptText);
}

void MenuControl::SA_OnUpdate(StateAutomat::State& state, int)
{
	const Structs::MenuControlState& s = MenuControlState::RecordOf(state);
	if (s.updateOp != -1)
		ProcessScriptInstruction(s.updateOp, s.updateArg, s.scriptText);
}

void MenuControl::SA_OnFocusLost(StateAutomat::State& state)
{
	const Structs::MenuControlState& s = MenuControlState::RecordOf(state);
	if (s.leaveOp != -1)
		ProcessScriptInstruction(s.leaveOp, s.leaveArg, s.scriptText);
}

bool MenuControl::DetectButtonEvent(int id, bool consume)
{
	if (buttonEvent != id)
		return false;
	if (consume)
		buttonEvent = -1;
	return true;
}

bool MenuControl::DetectMenuControlEvent(int id, bool consume)
{
	if (controlEvent != id)
		return false;
	if (consume)
		controlEvent = -1;
	return true;
}

bool MenuControl::DetectHUDEvent(int id, bool consume)
{
	Hud* hud = runningHud();
	return hud && hud->DetectEvent(id, consume);
}

void MenuControl::PerformScripts()
{
	for (int i = 0; i < scriptCount; ++i)
		PerformScript(i);
}

void MenuControl::PerformScript(int index)
{
	// an index from data outside the list names no instruction
	if (index < 0 || index >= scriptCount)
		return;
	// a list that runs itself would take time exponential in its nesting: a run is bounded
	if (ScriptDepth == 0)
		ScriptSteps = 0;
	if (ScriptSteps >= MaxScriptSteps)
		return;
	++ScriptSteps;
	ProcessScriptInstruction(scriptOps[index], scriptArgs[index], nullptr);
}

void MenuControl::ProcessScriptInstruction(int op, int arg, const char*)
{
	MenuControl* child = GetChild(arg);
	Gameplay* level = Gameplay::s_instance;
	switch (op)
	{
	case 0:
		buttonEvent = arg;
		break;
	case 1:
		if (Hud* hud = runningHud())
			hud->SetEvent(arg);
		break;
	case 2:
		controlEvent = arg;
		break;
	case 3:
	case 4:
	{
		MenuControl* to = op == 3 ? child : linked;
		if (!to)
			break;
		engine->RemapTouch(this, to);
		to->UpdateTouchInfo();
		clearFinger();
		break;
	}
	case 5:
		if (touchSource)
		{
			engine->RemapTouch(this, touchSource);
			touchSource->UpdateTouchInfo();
		}
		break;
	case 6:
	{
		if (!touched || touchX < 0 || touchY < 0)
			break;
		const MenuControl::TouchInfo* info = engine->GetTouchPointInfo(this);
		if (!info)
			break;
		const int id = info->id;
		const bool was = touchEnabled;
		touchEnabled = false;
		MenuControl* root = engine->GetRoot();
		MenuControl* hit = root ? root->CollideTouchPoint(touchX, touchY, engine->ScreenContext(), false) : nullptr;
		if (hit)
		{
			engine->RemapTouch(id, hit);
			hit->UpdateTouchInfo();
			hit->touchStartX = hit->touchX;
			hit->touchStartY = hit->touchY;
			hit->touchDX = hit->touchDY = 0;
		}
		touchEnabled = was;
		break;
	}
	case 7:
		engine->UnmapTouch(this);
		break;
	case 8:
		if (child)
			child->SetAbsolutePosition((float)touchX, (float)touchY);
		break;
	case 9:
		if (childCount > 0)
			SetChildrenAbsolutePosition(arg == 1, (float)touchX, (float)touchY);
		break;
	case 10:
		if (childCount > 0)
			ResetChildrenRelativePosition(arg == 1);
		break;
	case 11:
		if (child)
			child->Activate();
		break;
	case 12:
		if (child)
			child->DeActivate();
		break;
	case 13:
	case 14:
	case 19:
	case 20:
		for (int i = 0; i < childCount; ++i)
		{
			MenuControl* c = children[i];
			if (op == 13)
				c->Activate();
			else if (op == 14)
				c->DeActivate();
			else
				c->SetVisible(op == 19);
		}
		break;
	case 16:
		if (linked)
			linked->DeActivate();
		break;
	case 17:
	case 18:
		if (child)
			child->SetVisible(op == 17);
		break;
	case 21:
	case 22:
		if (linked)
			linked->SetVisible(op == 21);
		break;
	case 24:
	case 25:
		// scripts that run scripts could run without end
		if (ScriptDepth >= MaxScriptDepth)
			break;
		if (ScriptDepth == 0)
			ScriptSteps = 0;
		++ScriptDepth;
		if (op == 24)
			PerformScripts();
		else
			PerformScript(arg);
		--ScriptDepth;
		break;
	case 26:
		if (anim)
			anim->Restart();
		break;
	case 33:
		engine->RequestPush(arg, 0);
		break;
	case 35:
		engine->RequestPop();
		break;
	case 36:
		engine->RequestPopAll();
		break;
	case 47:
		if (level)
		{
			engine->RequestPopAll();
			level->QuitToMenu();
		}
		break;
	case 48:
		if (level)
			level->RestartWorld();
		break;
	case 50:
		if (level)
			level->SetWorldToLoad(arg);
		break;
	case 51:
		if (level)
			level->SetStartingPoint(arg);
		break;
	case 52:
		Activate();
		break;
	case 53:
		DeActivate();
		break;
	case 54:
	case 55:
		SetVisible(op == 54);
		break;
	case 65:
		if (linked)
			linked->Activate();
		break;
	default:
		break;
	}
}
