#ifndef GAME_INPUT_CCUSTOMCONTROL_H_INCLUDED
#define GAME_INPUT_CCUSTOMCONTROL_H_INCLUDED

//! Native-control descriptions of another platform; not made on this one.
class CCustomControl
{
public:
	enum Type
	{
		TYPE_EDITBOX = 0
	};

	CCustomControl(Type type, int x, int y, int width, int height, bool first, bool second);
	virtual ~CCustomControl();

	virtual const char* GetValue() const;
	virtual void SetValue(const char* value);

	bool IsActive() const { return Active; }
	void SetActive(bool active) { Active = active; }
	void UpdateOrientation(bool orientation) { Orientation = orientation; }
	void BecomeFirstResponder() {}
	void ResignFirstResponder() {}
	void RegisterControl() {}
	void UnRegisterControl() {}

	Type ControlType;
	int X, Y, Width, Height;
	bool Orientation;
	//! stored in reverse order of the constructor's arguments
	bool OptionA, OptionB;
	bool Active;
};

class CCustomEditBox : public CCustomControl
{
public:
	static constexpr int ValueSize = 257;

	CCustomEditBox(int x, int y, int width, int height, bool first, bool second);

	const char* GetValue() const override { return Value; }
	//! Cut to the value's room.
	void SetValue(const char* value) override;
	//! The value, or as many '*' as it has for a password.
	const char* GetText();

	char Value[ValueSize];
	char Text[ValueSize + 1];
	bool Password;
};

#endif
