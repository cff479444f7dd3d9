#include "game/sprites/AnimObject.h"

#include "game/io/FileManager.h"

#include <cmath>

namespace
{
const float TickMs = 33.333332f;

// Wraps t into [0, length) as a looping clock does.
float wrap(float t, float length)
{
	if (t >= 0)
		return std::fmod(t, length);
	const float r = std::fmod(length + t, length);
	return r >= 0 ? r : r + length;
}
} // namespace

AnimObject::AnimObject() : X(0), Y(0), Z(0), Animation(-1), Time(0), Loop(0), Step(1.0f) {}

AnimObject::AnimObject(int dataId) : AnimObject() { Sprite.Load(dataId, -1); }

AnimObject::~AnimObject() { Unload(); }

void AnimObject::Load(int dataId, int imageId)
{
	Unload();
	Sprite.Load(dataId, imageId);
}

void AnimObject::Unload()
{
	if (Sprite.GetData() && FileManager::s_mgr)
		FileManager::s_mgr->_Unload(Sprite.GetData());
	Sprite.ForgetData();
}

void AnimObject::Reset()
{
	X = Y = Z = 0;
	Time = 0;
	Animation = -1;
	Loop = 0;
	Step = 1.0f;
}

void AnimObject::SetPosition(float x, float y, float z)
{
	X = x;
	Y = y;
	Z = z;
}

void AnimObject::SetAnim(int anim)
{
	if (anim == Animation)
		return;
	Animation = anim;
	Time = 0;
	Loop = LoopForever;
}

void AnimObject::SetAnim(int anim, int loop)
{
	SetAnim(anim);
	Loop = loop;
}

int AnimObject::GetNumFramesInAnim(int) const { return Sprite.GetAnimDuration(Animation); }

void AnimObject::SetClip(const ruv::core::rect<int>& clip)
{
	if (Sprite.GetData() && Animation != -1)
		Sprite.SetClip(clip);
}

void AnimObject::Update(int dt)
{
	Step = (float)dt / TickMs;
	if (Sprite.GetData() && Animation != -1)
		advance();
}

void AnimObject::UpdateFrame()
{
	if (Sprite.GetData() && Animation != -1)
		advance();
}

void AnimObject::advance()
{
	const int length = Sprite.GetAnimDuration(Animation);
	float t = Time + Step;
	// a looping clock over an empty animation stays at 0 rather than divide by its length
	if (length <= 0)
	{
		Time = 0;
		return;
	}
	const float l = (float)length;
	if (Loop != 0)
		t = wrap(t, l);
	Time = t;
	if (t >= l)
		Time = l - 1;
	else if (t < 0)
		Time = 0;
}

bool AnimObject::IsAnimOver() const
{
	const int length = Sprite.GetAnimDuration(Animation);
	if (length <= 1)
		return false;
	const float t = Time + Step;
	return (Step < 0 && t <= 0) || (Step > 0 && t >= (float)length);
}

bool AnimObject::IsPlayingAnim() const
{
	return Sprite.GetAnimDuration(Animation) > 1 && !IsAnimOver();
}

int AnimObject::GetShownAFrame() const
{
	const int whole = (int)Time;
	const int aframe = Sprite.GetAFrame(Animation, whole);
	// a clock past the last animation frame (frames longer than one tick)
	// holds on that frame rather than showing nothing
	const int count = Sprite.GetNumberOfAFrames(Animation);
	return aframe == -1 && count > 0 && whole >= count ? count - 1 : aframe;
}

const rect* AnimObject::GetCurrentFrameRect() const
{
	return Sprite.GetAnimFrameBoundingRect(Animation, GetShownAFrame());
}

void AnimObject::Draw() { Draw(X, Y); }

void AnimObject::Draw(float x, float y)
{
	if (!Sprite.GetData() || Animation == -1)
		return;
	Sprite.PaintAFrame(Animation, GetShownAFrame(), (int)(x + 0.5f), (int)(y + 0.5f), 0);
}

float PlayPolicy_Onetime(float, float, float time) { return time; }

float PlayPolicy_Loop(float start, float end, float time)
{
	const float length = end - start;
	return length > 0 ? wrap(time, length) : 0;
}

float FSelect(float a, float b, float c) { return a >= 0 ? b : c; }
