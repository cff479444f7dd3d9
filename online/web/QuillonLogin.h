#ifndef ONLINE_WEB_QUILLON_LOGIN_H_INCLUDED
#define ONLINE_WEB_QUILLON_LOGIN_H_INCLUDED

// The login component: logs a player in and out, keeps the session alive with
// periodic keep-alive requests, and (in the game's build) asks for the lobby
// server, the push-notification settings, the product list and the general
// conditions.

#include "online/web/QuillonWebComponent.h"

#include <string>
#include <vector>

QUILLON_NAMESPACE_BEGIN

class QuillonLogin : public QuillonWebComponent
{
public:
	QuillonLogin();
	~QuillonLogin() override;

	//! Sends a keep-alive when one is due, then polls the request in flight.
	void Update() override;
	int OnUpdateSuccess(int fid) override;

#if QUILLON_VIDO
	//! The user name is kept (at most 15 characters); t is sent as given.
	int SendLogin(const char* user, const char* password, int t, int o, bool n, const char* d, const char* language,
		const char* udid);
	int SendGetAPNSInfo();
	void SetLoggedIn(bool loggedIn) { m_loggedIn = loggedIn; }
	const char* GetUserName() const { return m_userName; }
#else
	int SendLogin(const char* user, const char* password, int o, const char* d, const char* language);
	int SendGetAPNSInfo(int t);
	int SendGetProductInfo(const char* language);
	int SendGetGeneralConditions(const char* language);
	int SendGetLobbyServer();
	int SendGameInvitationGetLobbyServer(const char* cn);
#endif
	int SendKeepAlive();
	//! Clears the logged-in flag, then sends the logout.
	int SendLogout();
	void KeepAlive();
	bool ShouldSendKeepAlive();

	bool IsLoggedIn() const { return m_loggedIn; }
	int GetTimeStamp() const { return m_timeStamp; }

#if !QUILLON_VIDO
	// Values of the last replies; null until received.
	const char* GetLoginUserName() const { return m_loginUserName.get(); }
	const char* GetLoginN() const { return m_loginN.get(); }
	const char* GetGeneralConditionsTime() const { return m_gcTime.get(); }
	const char* GetGeneralConditions() const { return m_generalConditions.get(); }
	const char* GetLanguage() const { return m_language.get(); }

	const char* getAPNSIP() const { return m_apnsIP.get(); }
	int getAPNSPort() const { return m_apnsPort; }
	const char* getAPNSFeedBackIP() const { return m_apnsFeedbackIP.get(); }
	int getAPNSFeedBackPort() const { return m_apnsFeedbackPort; }
	const char* getAPNSPublicPemPath() const { return m_apnsPublicPem.get(); }
	const char* getAPNSPrivateKeyPemPath() const { return m_apnsPrivatePem.get(); }
	const char* getAPNSPrivateKeyPassword() const { return m_apnsPassword.get(); }

	int getProductListCount() const { return static_cast<int>(m_products.size()); }
	//! -1 (or null for the name) outside the list.
	int getProductKGI(int index) const;
	int getProductID(int index) const;
	const char* getProductName(int index) const;
	void clearProductInfo() { m_products.clear(); }

	void processApplePushServer(const char* payload);
	void processGetProductInfo(const char* payload);

	//! Product lists longer than this are cut (logged).
	static constexpr int kMaxProducts = 1024;
#endif

private:
	//! The keep-alive period, in milliseconds.
	static constexpr unsigned kKeepAlivePeriod = QUILLON_VIDO ? 50000 : 90000;

	int m_timeStamp = 0;
	bool m_loggedIn = false;
	unsigned m_keepAliveStamp = 0;
#if QUILLON_VIDO
	char m_userName[16] = {};
#else
	struct Product
	{
		int kgi;
		int id;
		std::string name;
	};
	int sendHead(int fid, const char* trace, bool stamp);
	std::unique_ptr<char[]> m_loginUserName;
	std::unique_ptr<char[]> m_loginN;
	std::unique_ptr<char[]> m_gcTime;
	std::unique_ptr<char[]> m_generalConditions;
	std::unique_ptr<char[]> m_language;
	std::unique_ptr<char[]> m_apnsIP;
	std::unique_ptr<char[]> m_apnsFeedbackIP;
	std::unique_ptr<char[]> m_apnsPublicPem;
	std::unique_ptr<char[]> m_apnsPrivatePem;
	std::unique_ptr<char[]> m_apnsPassword;
	int m_apnsPort = 0;
	int m_apnsFeedbackPort = 0;
	std::vector<Product> m_products;
#endif
};

QUILLON_NAMESPACE_END

#endif
