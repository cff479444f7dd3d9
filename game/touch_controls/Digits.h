#ifndef GAME_TOUCH_CONTROLS_DIGITS_H_INCLUDED
#define GAME_TOUCH_CONTROLS_DIGITS_H_INCLUDED

#include "game/touch_controls/MenuControl.h"

namespace Structs
{
struct DigitsPure;
}

//! A whole number drawn right-aligned with one sprite animation per digit.
class Digits : public MenuControl
{
public:
	//! Positions a display may have (a 32-bit number has at most 10 digits).
	static constexpr int MaxDigits = 10;
	//! The entry of a position above the number's highest digit.
	static constexpr int Filler = 11;

	Digits(int type, MenuEngine& engine, MenuControl* parent) : MenuControl(type, engine, parent) {}
	~Digits() override;

	void Load(const Structs::DigitsPure& record);
	void Init() override;
	//! Before Init only the value is stored.
	void SetNumber(int n);
	void RenderAnimObject(AnimObject* a, const Context& ctx) override;
	int GetDigit(int position) const { return digits && position >= 0 && position < digitCount ? digits[position] : -1; }

	int digitCount = 0;
	int* digits = nullptr;
	int value = 0;
	int spacing = 0;
	bool showLeadingZeros = false;

private:
	void split();
};

#endif
