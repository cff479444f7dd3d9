#ifndef GAME_SPRITES_ANIMOBJECT_H_INCLUDED
#define GAME_SPRITES_ANIMOBJECT_H_INCLUDED

#include "game/sprites/ASprite.h"

//! One playing instance of a sprite animation: which animation, its clock in
//! ticks of 1/30 s, whether it loops, and where it is drawn.
class AnimObject final
{
public:
	//! The loop value that SetAnim gives a new animation.
	static constexpr int LoopForever = 0xFFFFFF;

	AnimObject();
	//! Loads the data resource and finds its image by name.
	explicit AnimObject(int dataId);
	AnimObject(const AnimObject&) = delete;
	AnimObject& operator=(const AnimObject&) = delete;
	virtual void Update(int dt);
	~AnimObject();

	void Load(int dataId, int imageId);
	//! Releases the sprite's data block; the texture stays in the driver's cache.
	void Unload();
	void Reset();
	void SetPosition(float x, float y, float z);
	void SetAnim(int anim);
	void SetAnim(int anim, int loop);
	void ChangeAnim(int anim) { Animation = anim; }
	void ChangeAnim(const char*) {}
	void Restart() { Time = 0; }
	void SetAnimFrame(int frame) { Time = (float)frame; }
	int GetNumFramesInAnim(int) const;
	int GetNumAnims() const { return Sprite.GetNumberOfAnims(); }
	int GetAlpha() const { return Sprite.GetAlpha(); }
	void SetAlpha(int alpha) { Sprite.SetAlpha(alpha); }
	void SetClip(const ruv::core::rect<int>& clip);
	void UpdateFrame();
	bool IsAnimOver() const;
	bool IsPlayingAnim() const;
	void Draw();
	void Draw(float x, float y);

	int GetAnim() const { return Animation; }
	int GetLoop() const { return Loop; }
	void SetLoop(int loop) { Loop = loop; }
	float GetTime() const { return Time; }
	float GetStep() const { return Step; }
	//! The animation frame shown: the clock's whole part, or the last frame once
	//! the whole part has passed it; -1 for none.
	int GetShownAFrame() const;
	//! The bounding rectangle of the sprite frame shown now; null when none.
	const rect* GetCurrentFrameRect() const;

	float X, Y, Z;
	int Animation;
	float Time;
	int Loop;
	float Step;
	ASprite Sprite;

private:
	void advance();
};

//! Play policies mapping (start, end, time) to a clock value; nothing calls them.
float PlayPolicy_Onetime(float start, float end, float time);
float PlayPolicy_Loop(float start, float end, float time);
float FSelect(float a, float b, float c);

#endif
