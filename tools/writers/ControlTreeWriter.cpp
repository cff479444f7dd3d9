#include "tools/writers/ControlTreeWriter.h"

namespace kvtest
{

ControlRecord ControlRecord::ofType(int32_t type)
{
	ControlRecord c;
	c.type = type;
	return c;
}

ControlRecord ControlRecord::digits(int32_t spacing, int32_t showLeadingZeros, int32_t digitCount, int32_t value)
{
	ControlRecord c = ofType(3);
	c.extInts = {spacing, showLeadingZeros, digitCount, value};
	return c;
}

ControlRecord ControlRecord::pad(const std::string& zoneName, int32_t historyLength, int32_t sensitivity)
{
	ControlRecord c = ofType(5);
	c.extText = zoneName;
	c.extInts = {historyLength, sensitivity, 200, 50, sensitivity, 200, 50};
	return c;
}

ControlRecord ControlRecord::stickBase(const std::string& tipName, int32_t radius, int32_t deadZone,
	int32_t response, int32_t sensitivity)
{
	ControlRecord c = ofType(6);
	c.extText = tipName;
	c.extInts = {radius, deadZone, sensitivity, 200, 50, response, sensitivity, 200, 50, response};
	return c;
}

ControlRecord ControlRecord::stickTip(const std::string& baseName)
{
	ControlRecord c = ofType(7);
	c.extText = baseName;
	return c;
}

ControlRecord ControlRecord::reticle(int32_t scale)
{
	ControlRecord c = ofType(8);
	c.extInts = {scale};
	return c;
}

std::string controlRecordBytes(const ControlRecord& c)
{
	std::string s;
	putBEInt(s, c.type);
	putBEInt(s, (int32_t)c.rows.size());
	for (const auto& r : c.rows)
		putBEText(s, r.second);
	putBEInt(s, (int32_t)c.rows.size());
	for (const auto& r : c.rows)
		putBEText(s, r.first);
	for (int list = 0; list < 4; ++list)
	{
		putBEInt(s, (int32_t)c.rows.size());
		for (const auto& r : c.rows)
			putBEInt(s, list == 0 ? r.distance : list == 1 ? r.speed : list == 2 ? r.extra : r.kind);
	}
	putBEText(s, c.linkedName);
	for (int32_t v : {c.startsActive, c.alpha, c.anchorFlags, c.snapBack, c.touchEnabled, c.blinkPeriod, c.imageId,
			 0, c.canActivate, c.canShow, c.acceptsTouch, c.canStealTouch, c.defaultAnim, 0, 0, c.valueD, c.valueA,
			 c.valueC, c.valueB, c.followTouch, (int32_t)c.fontColor, (int32_t)c.fontColorPreset2,
			 (int32_t)c.fontColorPreset1, c.fontSize, c.automatonId})
		putBEInt(s, v);
	putBEText(s, c.name);
	putBEInt(s, c.percent);
	putBEInt(s, (int32_t)c.scripts.size());
	for (const auto& op : c.scripts)
		putBEInt(s, op.second);
	putBEInt(s, (int32_t)c.scripts.size());
	for (const auto& op : c.scripts)
		putBEInt(s, op.first);
	for (int32_t v : {c.zoneShape, c.width, c.height, c.spriteId, c.lazySprite, c.touchStealOn, c.textId,
			 c.zoneWidth, c.zoneHeight})
		putBEInt(s, v);
	putBEText(s, c.touchSourceName);
	putBEInt(s, c.startsVisible);
	putBEInt(s, c.x);
	putBEInt(s, c.y);
	if (c.type >= 5 && c.type <= 7)
		putBEText(s, c.extText);
	for (int32_t v : c.extInts)
		putBEInt(s, v);
	return s;
}

std::string controlTree(const ControlRecord& root)
{
	std::string s = controlRecordBytes(root);
	putBEInt(s, (int32_t)root.children.size());
	for (const ControlRecord& c : root.children)
		s += controlTree(c);
	return s;
}

std::string controlSchemeTable(const std::vector<int32_t>& normal, const std::vector<int32_t>& leftHanded)
{
	std::string s;
	putBEInt(s, (int32_t)normal.size());
	for (int32_t id : normal)
		putBEInt(s, id);
	putBEInt(s, (int32_t)leftHanded.size());
	for (int32_t id : leftHanded)
		putBEInt(s, id);
	return s;
}

StateDataWriter::State ControlState::asState() const
{
	StateDataWriter::State st;
	st.type = 14;
	st.subAutomat = subAutomat;
	st.name = name;
	st.transitions = transitions;
	st.extra = {hudEvent, animation, loop, eventId, 0, enterOp, enterArg, leaveOp, leaveArg, updateOp, updateArg};
	st.extraText = scriptText;
	st.hasExtraText = true;
	st.extraTail = {0};
	return st;
}

std::string controlStates(const std::vector<ControlState>& states)
{
	StateDataWriter w;
	for (const ControlState& s : states)
		w.state(s.asState());
	return w.build();
}

} // namespace kvtest
