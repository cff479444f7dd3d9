#include "game/touch_controls/MenuControlRecords.h"

#include "game/io/DataStream.h"
#include "game/memory/Logger.h"

namespace Structs
{

int RecordReader::Int()
{
	if (Ok && In.Remaining() < 4)
		Fail("the record is cut");
	return Ok ? In.ReadInt() : 0;
}

OwnedText RecordReader::String()
{
	if (Ok && In.Remaining() < 4)
		Fail("the record is cut");
	if (!Ok)
		return OwnedText();
	const int length = In.Peek4();
	if (length < 0 || length > In.Remaining() - 4)
	{
		Fail("a text runs past the data");
		return OwnedText();
	}
	return OwnedText(In.ReadAndAllocateString());
}

int RecordReader::count(int itemSize)
{
	const int n = Int();
	if (!Ok)
		return -1;
	if (n < 0 || n > MaxListCount || (long long)n * itemSize > In.Remaining())
	{
		Fail("a list announces more entries than the data holds");
		return -1;
	}
	return n;
}

bool RecordReader::IntList(std::vector<int>& out)
{
	const int n = count(4);
	if (n < 0)
		return false;
	out.resize((size_t)n);
	for (int i = 0; i < n; ++i)
		out[(size_t)i] = Int();
	return Ok;
}

bool RecordReader::StringList(std::vector<OwnedText>& out)
{
	const int n = count(4);
	if (n < 0)
		return false;
	out.clear();
	out.reserve((size_t)n);
	for (int i = 0; i < n && Ok; ++i)
		out.push_back(String());
	return Ok;
}

void RecordReader::Fail(const char* why)
{
	if (Ok)
		logger::error("MenuEngine: %s\n", why);
	Ok = false;
}

bool MenuControlPure::Read(DataStream& in)
{
	RecordReader reader(in);
	return Read(reader);
}

bool MenuControlPure::Read(RecordReader& in)
{
	type = in.Int();
	in.StringList(interactionSecondNames);
	in.StringList(interactionFirstNames);
	in.IntList(interactionDistances);
	in.IntList(interactionSpeeds);
	in.IntList(interactionExtras);
	in.IntList(interactionKinds);
	linkedName = in.String();
	startsActive = in.Int();
	alpha = in.Int();
	anchorFlags = in.Int();
	snapBack = in.Int();
	touchEnabled = in.Int();
	blinkPeriod = in.Int();
	imageId = in.Int();
	reserved0 = in.Int();
	canActivate = in.Int();
	canShow = in.Int();
	acceptsTouch = in.Int();
	canStealTouch = in.Int();
	defaultAnim = in.Int();
	reserved1 = in.Int();
	reserved2 = in.Int();
	valueD = in.Int();
	valueA = in.Int();
	valueC = in.Int();
	valueB = in.Int();
	followTouch = in.Int();
	fontColor = in.Int();
	fontColorPreset2 = in.Int();
	fontColorPreset1 = in.Int();
	fontSize = in.Int();
	automatonId = in.Int();
	name = in.String();
	percent = in.Int();
	in.IntList(scriptArgs);
	in.IntList(scriptOps);
	zoneShape = in.Int();
	width = in.Int();
	height = in.Int();
	spriteId = in.Int();
	lazySprite = in.Int();
	touchStealOn = in.Int();
	textId = in.Int();
	zoneWidth = in.Int();
	zoneHeight = in.Int();
	touchSourceName = in.String();
	startsVisible = in.Int();
	x = in.Int();
	y = in.Int();
	return in.ok();
}

bool DigitsPure::Read(RecordReader& in)
{
	MenuControlPure::Read(in);
	spacing = in.Int();
	showLeadingZeros = in.Int();
	digitCount = in.Int();
	value = in.Int();
	return in.ok();
}

bool TouchPadPure::Read(RecordReader& in)
{
	MenuControlPure::Read(in);
	zoneName = in.String();
	historyLength = in.Int();
	defaultSensitivityX = in.Int();
	maxSensitivityX = in.Int();
	minSensitivityX = in.Int();
	defaultSensitivityY = in.Int();
	maxSensitivityY = in.Int();
	minSensitivityY = in.Int();
	return in.ok();
}

bool ThumbstickBasePure::Read(RecordReader& in)
{
	MenuControlPure::Read(in);
	tipName = in.String();
	radius = in.Int();
	deadZone = in.Int();
	defaultSensitivityX = in.Int();
	maxSensitivityX = in.Int();
	minSensitivityX = in.Int();
	responseX = in.Int();
	defaultSensitivityY = in.Int();
	maxSensitivityY = in.Int();
	minSensitivityY = in.Int();
	responseY = in.Int();
	return in.ok();
}

bool ThumbstickTipPure::Read(RecordReader& in)
{
	MenuControlPure::Read(in);
	baseName = in.String();
	return in.ok();
}

bool ReticleTargetterPure::Read(RecordReader& in)
{
	MenuControlPure::Read(in);
	scale = in.Int();
	return in.ok();
}

MenuControlState* MenuControlState::Create(DataStream& in)
{
	MenuControlState* record = NewRecord<MenuControlState>();
	if (!record)
		return nullptr;
	if (!record->Read(in))
	{
		CustomFree(record);
		return nullptr;
	}
	RecordReader r(in);
	int* fields[] = {&record->hudEvent, &record->animation, &record->loop, &record->eventId, &record->reserved3,
		&record->enterOp, &record->enterArg, &record->leaveOp, &record->leaveArg, &record->updateOp,
		&record->updateArg};
	for (int* f : fields)
		*f = r.Int();
	record->scriptText = r.String().release();
	record->reserved4 = r.Int();
	if (!r.ok())
	{
		record->FreeAll();
		CustomFree(record);
		return nullptr;
	}
	return record;
}

void MenuControlState::FreeAll()
{
	FreeParts();
	CustomFree(scriptText);
	scriptText = nullptr;
}

} // namespace Structs
