#include "HistoryDatabase.h"
#include "PostgresServer.h"
#include "TeamProbe.h"
#include "TeamRound.h"
#include "TeamSettings.h"
#include "TestData.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

constexpr int Generous = 20000;  // ms: a wait, never a measure

// One member's computer: its data folder, history.sqlite and team round.
struct Member {
    Member(const QString& conninfo, const QString& name, const TestDataFolder* folder = nullptr)
        : own(folder ? nullptr : new TestDataFolder),
          data(folder ? *folder : *own),
          database(data.path()),
          team(database)
    {
        QString notice;
        if (!conninfo.isEmpty())
            error = TeamSettings::save(data.path(), conninfo, name, &notice);
        if (!database.open())
            error = database.problem();
        QObject::connect(&team, &TeamRound::problem, [this](const QString& text) {
            qWarning("%s", qPrintable(text));
            problems << text;
        });
        team.setRetryInterval(200);
        team.start(data.path());
    }

    std::unique_ptr<TestDataFolder> own;
    const TestDataFolder& data;
    HistoryDatabase database;
    TeamRound team;
    QString error;
    QStringList problems;
};

// Waits for the claim's answer, which always comes later than the call.
TeamRound::Claim claimOf(TeamRound& team, const QString& article, const QStringList& sites, int current)
{
    TeamRound::Claim result;
    bool answered = false;
    team.claimNext(article, sites, current, {}, [&](const TeamRound::Claim& claim) {
        result = claim;
        answered = true;
    });
    if (answered)
        result.problem = QStringLiteral("answered before the call returned");
    else if (!QTest::qWaitFor([&] { return answered; }, Generous))
        result.problem = QStringLiteral("no answer");
    return result;
}

// A post of 站点000 in the outbox under a fixed key, as a run whose answer
// from the server was lost leaves it.
bool queueBehindItsBack(HistoryDatabase& local)
{
    QString error;
    return local.write(
        [](QSqlQuery& query) {
            return query.exec(QStringLiteral(
                "INSERT INTO team_outbox (key, kind, data) VALUES ('00000000-0000-4000-8000-000000000001', 'post',"
                " '{\"site\":\"站点000\",\"article\":\"断线的文章\",\"member\":\"安\","
                "\"posted_at\":\"2026-01-01T00:00:00.000Z\"}')"));
        },
        &error);
}

QStringList siteNames(int count)
{
    QStringList sites;
    for (int i = 0; i < count; ++i)
        sites << QStringLiteral("站点%1").arg(i, 3, 10, QLatin1Char('0'));
    return sites;
}

}  // namespace

class TestTeamRound : public QObject {
    Q_OBJECT

    PostgresServer m_server;
    QString m_conninfo;

    // A statement on the server by a connection of the test's own.
    QVariant serverValue(const QString& statement)
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("direct"));
        QSqlQuery query(db);
        if (!query.exec(statement) || !query.next()) {
            qWarning() << statement << query.lastError().text();
            return {};
        }
        return query.value(0);
    }

private slots:
    // A test that failed while the server was stopped leaves it stopped.
    void init()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("direct"), false);
        QVERIFY2(db.isOpen() || db.open(), qPrintable(db.lastError().text()));
    }

    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        // As libpq reads ~/.pgpass: the program never holds the password.
        qputenv("PGPASSFILE", QFile::encodeName(m_server.passFile()));
        m_conninfo = m_server.conninfo();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("direct"));
        db.setConnectOptions(TeamSettings::driverOptions(m_conninfo));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    }

    // team.ini: no password is ever written, whatever form it came in, and
    // what libpq cannot read or the Qt driver would cut is refused.
    void settingsKeepNoPassword()
    {
        TestDataFolder data;
        QString notice, clean;
        bool hadPassword = false;
        const QString ini = data.file(TeamSettings::fileName());
        for (const QString& conninfo :
             {QStringLiteral("host=db.example user=ann password='s3cret' dbname=team"),
              QStringLiteral("postgresql://ann:s3cret@db.example:5433/team?sslmode=verify-full")}) {
            QCOMPARE(TeamSettings::save(data.path(), conninfo, QStringLiteral(" 安 "), &notice), QString());
            QVERIFY(!notice.isEmpty());
            QVERIFY(!data.readBytes(TeamSettings::fileName()).contains("s3cret"));
            const TeamSettings loaded = TeamSettings::load(data.path());
            QVERIFY2(loaded.isConfigured(), qPrintable(loaded.problem));
            QCOMPARE(loaded.member, QStringLiteral("安"));
            QVERIFY(loaded.conninfo.contains(QStringLiteral("db.example")));
            QVERIFY(!TeamSettings::driverOptions(loaded.conninfo).contains(QStringLiteral("s3cret")));
        }
        QVERIFY(TeamSettings::load(data.path()).conninfo.contains(QStringLiteral("verify-full")));
        // A password written into the file by hand is not used, and said so.
        data.writeBytes(TeamSettings::fileName(), "[team]\nconninfo=\"host=h password=hand user=u\"\nmember=m\n");
        TeamSettings hand = TeamSettings::load(data.path());
        QVERIFY(hand.isConfigured());
        QVERIFY(!hand.notice.isEmpty());
        QVERIFY(!hand.conninfo.contains(QStringLiteral("hand")));
        // Refused: unreadable strings, a value the driver would split, no member.
        QVERIFY(!TeamSettings::check(QStringLiteral("host='unclosed"), &clean, &hadPassword).isEmpty());
        QVERIFY(!TeamSettings::check(QStringLiteral("nosuchkey=1"), &clean, &hadPassword).isEmpty());
        QVERIFY(!TeamSettings::check(QStringLiteral("options='-c a=1;b'"), &clean, &hadPassword).isEmpty());
        const QByteArray before = data.readBytes(TeamSettings::fileName());
        QVERIFY(!TeamSettings::save(data.path(), QStringLiteral("host=h"), QStringLiteral("  "), &notice).isEmpty());
        QVERIFY(!TeamSettings::save(data.path(), QStringLiteral("host=h"), QStringLiteral("a\tb"), &notice).isEmpty());
        QVERIFY(!TeamSettings::save(data.path(), QStringLiteral("host='h"), QStringLiteral("m"), &notice).isEmpty());
        QCOMPARE(data.readBytes(TeamSettings::fileName()), before);  // the refusals wrote nothing
        // connect_timeout is added where the string has none, never doubled.
        QVERIFY(TeamSettings::driverOptions(QStringLiteral("host=h")).contains(QStringLiteral("connect_timeout")));
        QCOMPARE(TeamSettings::driverOptions(QStringLiteral("host=h connect_timeout=9"))
                     .count(QStringLiteral("connect_timeout")),
                 1);
        // An empty server removes the team: everything stays local.
        QCOMPARE(TeamSettings::save(data.path(), QString(), QStringLiteral("m"), &notice), QString());
        QVERIFY(!TeamSettings::load(data.path()).isConfigured());
        QVERIFY(QFileInfo(ini).exists());
    }

    // Without a team nothing needs a server: every call answers at once, from here.
    void withoutTeamNothingNeedsServer()
    {
        Member alone{QString(), QString()};
        QVERIFY(!alone.team.isConfigured());
        QVERIFY(!alone.team.isOnline());
        QCOMPARE(alone.team.recordPost(QStringLiteral("s"), QStringLiteral("a"), {}, {}), QString());
        alone.team.withdraw(QStringLiteral("s"), QStringLiteral("a"));
        QVERIFY(alone.team.postsOf(QStringLiteral("a")).isEmpty());
        QCOMPARE(alone.team.unsentCount(), 0);
        const TeamRound::Claim claim = claimOf(alone.team, QStringLiteral("a"), siteNames(3), 1);
        QCOMPARE(claim.position, 2);
        QVERIFY(!claim.onServer);
        QVERIFY(alone.team.findChildren<QThread*>().isEmpty());
        QSqlQuery outbox(alone.database.database());
        QVERIFY(outbox.exec(QStringLiteral("SELECT count(*) FROM team_outbox")) && outbox.next());
        QCOMPARE(outbox.value(0).toInt(), 0);
    }

    // Two members, one server: a post, a claim, a withdrawal and a taught
    // form of one reach the other's round through the server's notification.
    void teammatesShareTheRound()
    {
        Member ann(m_conninfo, QStringLiteral("安"));
        Member bo(m_conninfo, QStringLiteral("博"));
        QVERIFY2(ann.error.isEmpty(), qPrintable(ann.error));
        QTRY_VERIFY_WITH_TIMEOUT(ann.team.isOnline() && bo.team.isOnline(), Generous);
        const QString article = QStringLiteral("共享的文章 'quoted' \"x\"");
        QSignalSpy boChanged(&bo.team, &TeamRound::changed);
        bo.team.postsOf(article);  // Bo's round window shows the article
        QTRY_VERIFY_WITH_TIMEOUT(boChanged.count() >= 1, Generous);

        QElapsedTimer sinceThePost;
        sinceThePost.start();
        const QString key =
            ann.team.recordPost(QStringLiteral("站点A"), article, QStringLiteral("http://a.example/new"),
                                QStringLiteral("http://ann:pw@a.example/t/1"));
        QVERIFY(!key.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(bo.team.postsOf(article).contains(QStringLiteral("站点A")), Generous);
        qInfo("a teammate's post reached the other round after %lld ms", sinceThePost.elapsed());
        TeamPost seen = bo.team.postsOf(article).value(QStringLiteral("站点A"));
        QCOMPARE(seen.member, QStringLiteral("安"));
        QCOMPARE(seen.postUrl, QStringLiteral("http://a.example/t/1"));  // no user info on the server
        QVERIFY(seen.sent);
        QTRY_COMPARE_WITH_TIMEOUT(ann.team.unsentCount(), 0, Generous);

        // The post's address changes after the submit's load: the teammate sees it.
        ann.team.updatePost(key, QStringLiteral("http://a.example/t/2"), false);
        QTRY_COMPARE_WITH_TIMEOUT(bo.team.postsOf(article).value(QStringLiteral("站点A")).postUrl,
                                  QStringLiteral("http://a.example/t/2"), Generous);

        // Ann's claim is live in Bo's round, and Bo's "next site" passes it by.
        const QStringList sites{QStringLiteral("站点A"), QStringLiteral("站点B"), QStringLiteral("站点C")};
        const TeamRound::Claim annClaim = claimOf(ann.team, article, sites, 0);
        QVERIFY(annClaim.onServer);
        QCOMPARE(annClaim.site, QStringLiteral("站点B"));
        QTRY_VERIFY_WITH_TIMEOUT(!bo.team.claimsOf(article).isEmpty(), Generous);
        QCOMPARE(bo.team.claimsOf(article).first().member, QStringLiteral("安"));
        QVERIFY(bo.team.claimsOf(article).first().until > QDateTime::currentDateTimeUtc().addSecs(500));
        const TeamRound::Claim boClaim = claimOf(bo.team, article, sites, -1);
        QCOMPARE(boClaim.site, QStringLiteral("站点C"));
        // Every other site is posted or claimed by another: Bo keeps his own.
        QCOMPARE(claimOf(bo.team, article, sites, 2).position, 2);
        QCOMPARE(claimOf(ann.team, article, {QStringLiteral("站点A"), QStringLiteral("站点C")}, -1).position, -1);
        // Ann's next claim ends her earlier one: Bo may take 站点B now.
        QCOMPARE(claimOf(ann.team, article, {QStringLiteral("站点D")}, -1).site, QStringLiteral("站点D"));
        QCOMPARE(claimOf(bo.team, article, sites, 0).site, QStringLiteral("站点B"));

        // Bo withdraws Ann's post: it no longer counts for either.
        QTRY_VERIFY_WITH_TIMEOUT(ann.team.postsOf(article).contains(QStringLiteral("站点A")), Generous);
        bo.team.withdraw(QStringLiteral("站点A"), article);
        QVERIFY(!bo.team.postsOf(article).contains(QStringLiteral("站点A")));  // at once, before the server answers
        QTRY_VERIFY_WITH_TIMEOUT(!ann.team.postsOf(article).contains(QStringLiteral("站点A")), Generous);
        QCOMPARE(
            serverValue(QStringLiteral("SELECT count(*) FROM qvbzevi.posts WHERE withdrawn_at IS NOT NULL")).toInt(),
            1);

        // A form Ann taught fills for Bo.
        const QList<TeamFormField> fields{{QStringLiteral("{\"id\":\"title\"}"), QStringLiteral("clause 1"), 0},
                                          {QStringLiteral("{\"name\":\"body\"}"), QStringLiteral("paragraph 1"), 1}};
        ann.team.teachForm(QStringLiteral("站点A"), QStringLiteral("http://a.example/new"), fields);
        QTRY_COMPARE_WITH_TIMEOUT(ann.team.unsentCount(), 0, Generous);
        QList<TeamFormField> filled;
        bool answered = false;
        bo.team.fetchForm(QStringLiteral("站点A"), QStringLiteral("http://a.example/new"),
                          [&](const QList<TeamFormField>& f) {
                              filled = f;
                              answered = true;
                          });
        QTRY_VERIFY_WITH_TIMEOUT(answered, Generous);
        QCOMPARE(filled.size(), 2);
        QCOMPARE(filled.at(1).locator, fields.at(1).locator);
        QCOMPARE(filled.at(1).target, QStringLiteral("paragraph 1"));
        QCOMPARE(filled.at(1).form, 1);
        QCOMPARE(serverValue(QStringLiteral("SELECT min(taught_by) FROM qvbzevi.form_fields")).toString(),
                 QStringLiteral("安"));

        // The settings change while a claim is on its way: it is answered, once.
        int answers = 0;
        bo.team.claimNext(article, sites, 0, {}, [&](const TeamRound::Claim&) { ++answers; });
        bo.team.start(bo.data.path());
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, Generous);
        QTRY_VERIFY_WITH_TIMEOUT(bo.team.isOnline(), Generous);
        QCOMPARE(answers, 1);
    }

    // Two members press "next site" 200 times each, at once, posting each
    // site they get: no site is given twice, and every post is stored once.
    void concurrentClaimsNeverGiveASiteTwice()
    {
        Member ann(m_conninfo, QStringLiteral("安"));
        Member bo(m_conninfo, QStringLiteral("博"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.team.isOnline() && bo.team.isOnline(), Generous);
        const QString article = QStringLiteral("抢站点");
        const QStringList sites = siteNames(500);
        QStringList given;
        int failures = 0;
        int running = 2;
        std::function<void(Member&, int, int)> next = [&](Member& member, int current, int left) {
            if (left == 0) {
                --running;
                return;
            }
            member.team.claimNext(article, sites, current, {}, [&, left](const TeamRound::Claim& claim) {
                if (!claim.onServer || claim.position < 0) {
                    ++failures;
                    --running;
                    return;
                }
                given << claim.site;
                member.team.recordPost(claim.site, article, {}, {});
                next(member, claim.position, left - 1);
            });
        };
        next(ann, -1, 200);
        next(bo, -1, 200);
        QTRY_VERIFY_WITH_TIMEOUT(running == 0, 120000);
        QCOMPARE(failures, 0);
        QCOMPARE(given.size(), 400);
        QCOMPARE(QSet<QString>(given.cbegin(), given.cend()).size(), 400);
        QTRY_VERIFY_WITH_TIMEOUT(ann.team.unsentCount() == 0 && bo.team.unsentCount() == 0, Generous);
        QCOMPARE(serverValue(QStringLiteral("SELECT count(*) FROM qvbzevi.posts WHERE article = '抢站点'")).toInt(),
                 400);
        QCOMPARE(serverValue(QStringLiteral("SELECT count(DISTINCT site) FROM qvbzevi.posts WHERE article = '抢站点'"))
                     .toInt(),
                 400);
        // The last claims ended with their posts.
        QCOMPARE(serverValue(QStringLiteral("SELECT count(*) FROM qvbzevi.claims WHERE article = '抢站点'")).toInt(),
                 0);
    }

    // The server stops mid-round; the member goes on, quits and starts the
    // program again while it is down; the server comes back: every post
    // arrives, exactly once.
    void serverStoppedMidRoundLosesNothing()
    {
        TestDataFolder folder;
        const QString article = QStringLiteral("断线的文章");
        const QStringList sites = siteNames(20);
        auto posts = [&] {
            return serverValue(QStringLiteral("SELECT count(*) FROM qvbzevi.posts WHERE article = '断线的文章'"))
                .toInt();
        };
        {
            Member ann(m_conninfo, QStringLiteral("安"), &folder);
            QTRY_VERIFY_WITH_TIMEOUT(ann.team.isOnline(), Generous);
            for (int i = 0; i < 5; ++i)
                ann.team.recordPost(sites.at(i), article, {}, {});
            QTRY_COMPARE_WITH_TIMEOUT(posts(), 5, Generous);
            QTRY_COMPARE_WITH_TIMEOUT(ann.team.postsOf(article).size(), 5, Generous);  // the round window shows it
            QSqlDatabase::database(QStringLiteral("direct")).close();

            QSignalSpy offline(&ann.team, &TeamRound::onlineChanged);
            QVERIFY2(m_server.stop(), qPrintable(m_server.error()));
            for (int i = 5; i < 10; ++i)
                ann.team.recordPost(sites.at(i), article, {}, {});
            QTRY_VERIFY_WITH_TIMEOUT(!ann.team.isOnline(), Generous);
            QVERIFY(!offline.isEmpty());
            QVERIFY(!offline.last().at(1).toString().isEmpty());  // the hint line can say why
            // "Next site" goes on with what is known here.
            const TeamRound::Claim claim = claimOf(ann.team, article, sites, 3);
            QVERIFY(!claim.onServer);
            QCOMPARE(claim.position, 10);
            QCOMPARE(ann.team.postsOf(article).size(), 10);
            QVERIFY(!ann.team.postsOf(article).value(sites.at(9)).sent);
        }
        {
            // The program starts again while the server is still down.
            Member ann(m_conninfo, QStringLiteral("安"), &folder);
            QCOMPARE(ann.team.unsentCount(), 5);
            for (int i = 10; i < 15; ++i)
                ann.team.recordPost(sites.at(i), article, {}, {});
            QCOMPARE(ann.team.unsentCount(), 10);
            QVERIFY2(m_server.start(), qPrintable(m_server.error()));
            QTRY_VERIFY_WITH_TIMEOUT(ann.team.isOnline(), Generous);
            QTRY_COMPARE_WITH_TIMEOUT(ann.team.unsentCount(), 0, Generous);
            QVERIFY(QSqlDatabase::database(QStringLiteral("direct")).open());
            QCOMPARE(posts(), 15);
            QCOMPARE(serverValue(QStringLiteral("SELECT count(DISTINCT site) FROM qvbzevi.posts"
                                                " WHERE article = '断线的文章'"))
                         .toInt(),
                     15);
            QVERIFY(queueBehindItsBack(ann.database));
        }
        // A change sent again (its answer lost) is stored no second time.
        for (int round = 0; round < 2; ++round) {
            Member ann(m_conninfo, QStringLiteral("安"), &folder);
            QTRY_COMPARE_WITH_TIMEOUT(ann.team.unsentCount(), 0, Generous);
            QCOMPARE(posts(), 16);
            QCOMPARE(ann.problems, QStringList());
            if (round == 0)
                QVERIFY(queueBehindItsBack(ann.database));
        }
    }

    // A connection that cannot be made says why in a sentence, with the
    // server's own words, and the member goes on here.
    void connectionFaultsAreClearAndLocalWorkGoesOn()
    {
        TestDataFolder wrong;
        wrong.writeBytes(QStringLiteral("pgpass"), "*:*:*:qvb:not-the-password\n");
        QFile::setPermissions(wrong.file(QStringLiteral("pgpass")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString wrongPassword =
            m_conninfo + QStringLiteral(" passfile='%1'").arg(wrong.file(QStringLiteral("pgpass")));
        const QString noServer = QStringLiteral("host=/nonexistent/qvb dbname=postgres user=qvb");
        const struct {
            QString conninfo;
            QString sentence;
            QString serverSaid;
        } faults[] = {{wrongPassword, QStringLiteral("密码不对"), QStringLiteral("password authentication failed")},
                      {noServer, QStringLiteral("找不到它的本地套接字"), QStringLiteral("/nonexistent/qvb")}};
        for (const auto& fault : faults) {
            Member ann(fault.conninfo, QStringLiteral("安"));
            QSignalSpy online(&ann.team, &TeamRound::onlineChanged);
            QTRY_VERIFY_WITH_TIMEOUT(!online.isEmpty(), Generous);
            const QString reason = online.first().at(1).toString();
            QVERIFY2(!online.first().at(0).toBool() && reason.contains(fault.sentence)
                         && reason.contains(fault.serverSaid),
                     qPrintable(reason));
            QCOMPARE(ann.team.offlineReason(), reason);
            ann.team.recordPost(QStringLiteral("站点1"), QStringLiteral("文"), {}, {});
            QCOMPARE(ann.team.unsentCount(), 1);
            QCOMPARE(claimOf(ann.team, QStringLiteral("文"), siteNames(3), -1).position, 0);

            TeamProbe probe;
            bool answered = false, ok = true;
            QString message;
            probe.run(fault.conninfo, [&](bool worked, const QString& said) {
                answered = true;
                ok = worked;
                message = said;
            });
            QTRY_VERIFY_WITH_TIMEOUT(answered, Generous);
            QVERIFY(!ok);
            QVERIFY2(message.contains(fault.sentence), qPrintable(message));
        }

        // A server whose tables a later version made is left alone.
        QVERIFY(QSqlQuery(QSqlDatabase::database(QStringLiteral("direct")))
                    .exec(QStringLiteral("UPDATE qvbzevi.schema_version SET version = 99")));
        {
            Member ann(m_conninfo, QStringLiteral("安"));
            QSignalSpy online(&ann.team, &TeamRound::onlineChanged);
            QTRY_VERIFY_WITH_TIMEOUT(!online.isEmpty(), Generous);
            QVERIFY2(online.first().at(1).toString().contains(QStringLiteral("99")),
                     qPrintable(online.first().at(1).toString()));
            QVERIFY(!ann.team.isOnline());
        }
        QVERIFY(QSqlQuery(QSqlDatabase::database(QStringLiteral("direct")))
                    .exec(QStringLiteral("UPDATE qvbzevi.schema_version SET version = 1")));
        TeamProbe probe;
        bool ok = false, answered = false;
        probe.run(m_conninfo, [&](bool worked, const QString&) {
            ok = worked;
            answered = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, Generous);
        QVERIFY(ok);
    }

    void cleanupTestCase()
    {
        QSqlDatabase::database(QStringLiteral("direct")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("direct"));
        QVERIFY(m_server.stop());
    }
};

QTEST_GUILESS_MAIN(TestTeamRound)
#include "tst_teamround.moc"
