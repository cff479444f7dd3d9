#include "tools/writers/ObjectiveTreeWriter.h"

#include "tools/writers/GameDataWriter.h"

namespace kvtest
{

namespace
{



void putRecord(std::string& s, const ObjectiveRecord& r)
{
	putBEInt(s, r.kind);
	const std::vector<std::string> markers = r.markers.empty() ? std::vector<std::string>{""} : r.markers;
	putBEInt(s, r.markerCountOverride != -1 ? r.markerCountOverride : (int32_t)markers.size());
	for (const std::string& m : markers)
		putBEText(s, m);
	putBEInt(s, r.valueA);
	putBEInt(s, r.completionKind);
	putBEInt(s, r.textA);
	putBEText(s, r.protectedName);
	putBEInt(s, r.hudSprite);
	putBEInt(s, r.flag);
	putBEInt(s, r.startSound);
	putBEText(s, r.targetName);
	putBEInt(s, r.textB);
	if (r.kind != 1)
		return;
	putBEInt(s, r.childCountOverride != -1 ? r.childCountOverride : (int32_t)r.children.size());
	for (const ObjectiveRecord& c : r.children)
		putRecord(s, c);
	putBEInt(s, r.restrictionCountOverride != -1 ? r.restrictionCountOverride : (int32_t)r.restrictions.size());
	for (const ObjectiveRecord& c : r.restrictions)
		putRecord(s, c);
}

} // namespace

ObjectiveRecord ObjectiveRecord::objective(const std::string& target, int32_t completion,
	const std::vector<std::string>& markers, int32_t textA)
{
	ObjectiveRecord r;
	r.targetName = target;
	r.completionKind = completion;
	r.markers = markers;
	r.textA = textA;
	return r;
}

ObjectiveRecord ObjectiveRecord::list(const std::vector<ObjectiveRecord>& children,
	const std::vector<ObjectiveRecord>& restrictions)
{
	ObjectiveRecord r;
	r.kind = 1;
	r.completionKind = -1;
	r.children = children;
	r.restrictions = restrictions;
	return r;
}

std::string ObjectiveRecord::build() const
{
	std::string s;
	putRecord(s, *this);
	return s;
}

} // namespace kvtest
