#ifndef GAME_TOUCH_CONTROLS_MENUCONTROLRECORDS_H_INCLUDED
#define GAME_TOUCH_CONTROLS_MENUCONTROLRECORDS_H_INCLUDED

#include "game/memory/MemoryHooks.h"
#include "game/state/StateAutomat.h"

#include <memory>
#include <vector>

class DataStream;

namespace Structs
{

struct TextFree
{
	void operator()(char* p) const { CustomFree(p); }
};
//! A text read from data (CustomAlloc'd); null for an empty one.
typedef std::unique_ptr<char, TextFree> OwnedText;

//! Reads the items of a control or state record and notices a short read or a
//! count that the data cannot hold (DataStream itself gives 0 past the end).
class RecordReader
{
public:
	//! Entries a list of a record may announce.
	static constexpr int MaxListCount = 256;

	explicit RecordReader(DataStream& in) : In(in), Ok(true) {}

	int Int();
	OwnedText String();
	bool IntList(std::vector<int>& out);
	bool StringList(std::vector<OwnedText>& out);
	//! Marks the record as bad (with a log line naming why).
	void Fail(const char* why);
	bool ok() const { return Ok; }
	DataStream& Stream() { return In; }

private:
	//! A count for a list of items of at least itemSize bytes each; -1 when bad.
	int count(int itemSize);

	DataStream& In;
	bool Ok;
};

//! The base record of a touch control, in data order.
struct MenuControlPure
{
	int type = 0;
	std::vector<OwnedText> interactionSecondNames;
	std::vector<OwnedText> interactionFirstNames;
	std::vector<int> interactionDistances;
	std::vector<int> interactionSpeeds;
	std::vector<int> interactionExtras;
	std::vector<int> interactionKinds;
	OwnedText linkedName;
	int startsActive = 0;
	int alpha = 0;
	int anchorFlags = 0;
	int snapBack = 0;
	int touchEnabled = 0;
	int blinkPeriod = 0;
	int imageId = -1;
	int reserved0 = 0;
	int canActivate = 0;
	int canShow = 0;
	int acceptsTouch = 0;
	int canStealTouch = 0;
	int defaultAnim = 0;
	int reserved1 = 0;
	int reserved2 = 0;
	int valueD = 0;
	int valueA = 0;
	int valueC = 0;
	int valueB = 0;
	int followTouch = 0;
	int fontColor = 0;
	int fontColorPreset2 = 0;
	int fontColorPreset1 = 0;
	int fontSize = 0;
	int automatonId = -1;
	OwnedText name;
	int percent = 0;
	std::vector<int> scriptArgs;
	std::vector<int> scriptOps;
	int zoneShape = 0;
	int width = -1;
	int height = -1;
	int spriteId = -1;
	int lazySprite = 0;
	int touchStealOn = 0;
	int textId = -1;
	int zoneWidth = -1;
	int zoneHeight = -1;
	OwnedText touchSourceName;
	int startsVisible = 0;
	int x = 0;
	int y = 0;

	//! False on a short read or a list the data cannot hold.
	bool Read(DataStream& in);
	bool Read(RecordReader& in);
};

struct DigitsPure : MenuControlPure
{
	int spacing = 0;
	int showLeadingZeros = 0;
	int digitCount = 0;
	int value = 0;
	bool Read(RecordReader& in);
};

struct ThumbstickPure : MenuControlPure
{
	bool Read(RecordReader& in) { return MenuControlPure::Read(in); }
};

struct TouchPadPure : MenuControlPure
{
	OwnedText zoneName;
	int historyLength = 0;
	int defaultSensitivityX = 0, maxSensitivityX = 0, minSensitivityX = 0;
	int defaultSensitivityY = 0, maxSensitivityY = 0, minSensitivityY = 0;
	bool Read(RecordReader& in);
};

struct ThumbstickBasePure : MenuControlPure
{
	OwnedText tipName;
	int radius = -1;
	int deadZone = -1;
	int defaultSensitivityX = 0, maxSensitivityX = 0, minSensitivityX = 0, responseX = 0;
	int defaultSensitivityY = 0, maxSensitivityY = 0, minSensitivityY = 0, responseY = 0;
	bool Read(RecordReader& in);
};

struct ThumbstickTipPure : MenuControlPure
{
	OwnedText baseName;
	bool Read(RecordReader& in);
};

struct ReticleTargetterPure : MenuControlPure
{
	int scale = 0;
	bool Read(RecordReader& in);
};

//! A control's state record (kind 14): the common header, then what the state does.
struct MenuControlState : SA_State
{
	int hudEvent;
	int animation;
	int loop;
	int eventId;
	int reserved3;
	int enterOp;
	int enterArg;
	int leaveOp;
	int leaveArg;
	int updateOp;
	int updateArg;
	char* scriptText;
	int reserved4;

	//! The kind of state record that controls read.
	static constexpr int Kind = 14;
	//! A new record read from the stream; null (nothing kept) when it is cut.
	static MenuControlState* Create(DataStream& in);
	//! The header's parts and the script text.
	void FreeAll();
};

} // namespace Structs

#endif
