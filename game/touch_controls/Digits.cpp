#include "game/touch_controls/Digits.h"

#include "game/sprites/AnimObject.h"
#include "game/touch_controls/MenuControlRecords.h"

Digits::~Digits() { delete[] digits; }

void Digits::Load(const Structs::DigitsPure& r)
{
	MenuControl::Load(r);
	// the count sizes an array: more positions than a number has digits are never needed
	digitCount = r.digitCount < 0 ? 0 : (r.digitCount > MaxDigits ? MaxDigits : r.digitCount);
	spacing = ClampCoordinate(r.spacing);
	value = r.value;
	showLeadingZeros = r.showLeadingZeros != 0;
}

void Digits::Init()
{
	MenuControl::Init();
	delete[] digits;
	digits = new int[(size_t)(digitCount > 0 ? digitCount : 1)]();
	split();
}

void Digits::SetNumber(int n)
{
	value = n;
	split();
}

void Digits::split()
{
	if (!digits)
		return;
	int n = value;
	for (int i = 0; i < digitCount; ++i)
	{
		if (n >= 1)
		{
			digits[i] = n % 10;
			n /= 10;
		}
		else
			digits[i] = Filler;
	}
}

void Digits::RenderAnimObject(AnimObject* a, const Context& ctx)
{
	if (!digits)
		return;
	const int x0 = ctx.x + boxX, y0 = ctx.y + boxY;
	bool seen = false;
	for (int i = 0; i < digitCount; ++i)
	{
		const int d = digits[digitCount - 1 - i];
		if (d != Filler)
			seen = true;
		a->SetAnim(d);
		const rect* r = a->GetCurrentFrameRect();
		const int left = r ? r->left : 0, top = r ? r->top : 0;
		a->SetPosition((float)(x0 - left + spacing * i), (float)(y0 - top), 0);
		if (showLeadingZeros || seen)
			a->Draw();
	}
}
