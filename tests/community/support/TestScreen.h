#ifndef KV_TESTS_COMMUNITY_TESTSCREEN_H_INCLUDED
#define KV_TESTS_COMMUNITY_TESTSCREEN_H_INCLUDED

// A screen for the root's and the base's tests: its id and busy flag as given,
// a count of every call the root makes on it, and a flag set when it is deleted.

#include "community/screens/VidoState.h"

namespace kvtest
{

class TestScreen : public VidoState
{
public:
	TestScreen(VidoStateHandler* handler, int id, bool* deleted = nullptr, bool busy = false)
		: VidoState(handler, true), Id(id), Busy(busy), Deleted(deleted)
	{
		if (Deleted)
			*Deleted = false;
	}
	~TestScreen() override
	{
		if (Deleted)
			*Deleted = true;
	}
	int State() override { return Id; }
	bool IsProcess() override { return Busy; }
	void SwitchState() override { ++Switches; }
	void UpdateAnimation() override
	{
		++Updates;
		VidoState::UpdateAnimation();
	}
	bool HandleEvent(vido::_event e) override
	{
		LastEvent = e;
		++Events;
		return VidoState::HandleEvent(e);
	}
	void Paint() override { ++Paints; }
	void CancelRequest() override
	{
		++Cancels;
		VidoState::CancelRequest();
	}
	void OnRequestFailure(int fid, int error) override
	{
		++Failures;
		VidoState::OnRequestFailure(fid, error);
	}
	void OnChatConnected() override { Connected = true; }

	int Id;
	bool Busy;
	bool* Deleted;
	int Switches = 0, Updates = 0, Events = 0, Paints = 0, Cancels = 0, Failures = 0;
	bool Connected = false;
	vido::_event LastEvent{};
};

} // namespace kvtest

#endif
