#ifndef KV_TESTS_OBJECTIVETREEWRITER_H_INCLUDED
#define KV_TESTS_OBJECTIVETREEWRITER_H_INCLUDED

// The level's objective tree, big endian: per record its kind (0 objective, 1 list), the marker
// names (a count, then per name a 32-bit byte count and the bytes), value A, completion kind,
// text A, protected object name, HUD sprite, flag, start sound, target name, text B; a list
// goes on with its child count and children, then its restriction count and restrictions.
// Counts are written as given (the overrides) so that damaged trees can be made.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct ObjectiveRecord
{
	int32_t kind = 0;
	//! an empty list writes one empty name: no markers
	std::vector<std::string> markers;
	int32_t valueA = 0, completionKind = 0, textA = -1;
	std::string protectedName;
	int32_t hudSprite = -1, flag = 0, startSound = -1;
	std::string targetName;
	int32_t textB = -1;
	std::vector<ObjectiveRecord> children;
	std::vector<ObjectiveRecord> restrictions;
	// written instead of the real counts when not -1
	int32_t markerCountOverride = -1, childCountOverride = -1, restrictionCountOverride = -1;

	//! A single objective completed by its target's death (0) or trigger (1).
	static ObjectiveRecord objective(const std::string& target, int32_t completion,
		const std::vector<std::string>& markers = {}, int32_t textA = -1);
	static ObjectiveRecord list(const std::vector<ObjectiveRecord>& children,
		const std::vector<ObjectiveRecord>& restrictions = {});

	std::string build() const;
};

} // namespace kvtest

#endif
