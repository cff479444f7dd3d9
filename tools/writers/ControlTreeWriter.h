#ifndef KV_TOOLS_WRITERS_CONTROLTREEWRITER_H_INCLUDED
#define KV_TOOLS_WRITERS_CONTROLTREEWRITER_H_INCLUDED

// Writers of the touch controls' data: control trees (big-endian records in
// pre-order), the HUD's control-scheme table, and control state records.

#include "tools/writers/GameDataWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

//! One control of a tree: the base record, the fields of its kind's extension
//! and its children. The defaults make an active, visible control of type 0.
struct ControlRecord
{
	int32_t type = 0;
	//! per interaction row: kind, first name, second name, distance, speed
	struct Row
	{
		int32_t kind = 0;
		std::string first, second;
		int32_t distance = 0, speed = 0, extra = 0;
	};
	std::vector<Row> rows;
	std::string linkedName;
	int32_t startsActive = 1;
	int32_t alpha = 255;
	int32_t anchorFlags = 4 | 32;
	int32_t snapBack = 0;
	int32_t touchEnabled = 1;
	int32_t blinkPeriod = 0;
	int32_t imageId = -1;
	int32_t canActivate = 1;
	int32_t canShow = 1;
	int32_t acceptsTouch = 0;
	int32_t canStealTouch = 1;
	int32_t defaultAnim = 0;
	int32_t valueD = 0, valueA = 0, valueC = 0, valueB = 0;
	int32_t followTouch = 0;
	uint32_t fontColor = 0xFFEEEEEE, fontColorPreset2 = 0xBBAAAAAA, fontColorPreset1 = 0xBBFF0000;
	int32_t fontSize = 12;
	int32_t automatonId = -1;
	std::string name;
	int32_t percent = 100;
	//! instruction, argument
	std::vector<std::pair<int32_t, int32_t>> scripts;
	int32_t zoneShape = 0;
	int32_t width = -1, height = -1;
	int32_t spriteId = -1;
	int32_t lazySprite = 0;
	int32_t touchStealOn = 0;
	int32_t textId = -1;
	int32_t zoneWidth = -1, zoneHeight = -1;
	std::string touchSourceName;
	int32_t startsVisible = 1;
	int32_t x = 0, y = 0;

	//! The extension's fields after the base record, in data order: a text
	//! (pad: zone name, stick base: tip name, tip: base name) then ints.
	std::string extText;
	std::vector<int32_t> extInts;

	std::vector<ControlRecord> children;

	ControlRecord& child(const ControlRecord& c)
	{
		children.push_back(c);
		return *this;
	}
	//! The extension for each type code with every field given.
	static ControlRecord digits(int32_t spacing, int32_t showLeadingZeros, int32_t digitCount, int32_t value);
	static ControlRecord pad(const std::string& zoneName, int32_t historyLength, int32_t sensitivity = 100);
	static ControlRecord stickBase(const std::string& tipName, int32_t radius, int32_t deadZone, int32_t response = 0,
		int32_t sensitivity = 100);
	static ControlRecord stickTip(const std::string& baseName = std::string());
	static ControlRecord reticle(int32_t scale = 100);
	static ControlRecord ofType(int32_t type);
};

//! The bytes of a control-tree resource holding this tree.
std::string controlTree(const ControlRecord& root);
//! The record of one control alone (no child count), for cut and lying data.
std::string controlRecordBytes(const ControlRecord& c);

//! The HUD's control-scheme table: the normal ids, then the left-handed ones.
std::string controlSchemeTable(const std::vector<int32_t>& normal, const std::vector<int32_t>& leftHanded);

//! A control's state (kind 14): what it plays and runs on entry, update and leaving.
struct ControlState
{
	std::vector<std::vector<int32_t>> transitions;
	int32_t subAutomat = -1;
	std::string name = "state";
	int32_t hudEvent = -1;
	int32_t animation = -1;
	int32_t loop = 0;
	int32_t eventId = -1;
	int32_t enterOp = -1, enterArg = 0;
	int32_t leaveOp = -1, leaveArg = 0;
	int32_t updateOp = -1, updateArg = 0;
	std::string scriptText;

	//! As a state of StateDataWriter (the kind-14 fields behind the header).
	StateDataWriter::State asState() const;
};

//! Control state data: a StateDataWriter of kind-14 states.
std::string controlStates(const std::vector<ControlState>& states);

} // namespace kvtest

#endif
