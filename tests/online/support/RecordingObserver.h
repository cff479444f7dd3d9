#ifndef KV_TESTS_ONLINE_SUPPORT_RECORDING_OBSERVER_H_INCLUDED
#define KV_TESTS_ONLINE_SUPPORT_RECORDING_OBSERVER_H_INCLUDED

#include "tests/online/support/QuietObserver.h"
#include "tests/online/support/OnlineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace QLT_NS
{

//! Records the outcomes a component reports, one line each:
//! "network", "timeout <fid>", "success <fid> <length> <data>", "failure <fid> <code>".
class RecordingObserver : public QuietObserver
{
public:
	std::vector<std::string> calls;
	//! Runs inside OnRequestSuccess, after the call is recorded.
	std::function<void(int fid)> onSuccess;

	void OnNetworkError() override { calls.push_back("network"); }
	void OnRequestTimeout(int fid) override { calls.push_back("timeout " + std::to_string(fid)); }
	void OnRequestSuccess(int fid, char* data, int length) override
	{
		calls.push_back("success " + std::to_string(fid) + " " + std::to_string(length) + " " +
			(data ? std::string(data, static_cast<size_t>(length)) : std::string("<null>")));
		if (onSuccess)
			onSuccess(fid);
	}
	void OnRequestFailure(int fid, int error) override
	{
		calls.push_back("failure " + std::to_string(fid) + " " + std::to_string(error));
	}
};

} // namespace QLT_NS

#endif
