#include "HeldPostsPrompt.h"
#include "FormMemory.h"
#include "HistoryDatabase.h"
#include "ModalAnswer.h"
#include "PostHistory.h"
#include "PostRecorder.h"
#include "PostRound.h"
#include "RoundModel.h"
#include "TestData.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextDocumentFragment>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Child roles: another program holding the database's write lock, and this
// program recording under a file size limit of one byte (a full disk).
int holdWriteLock(const QString& path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(path);
        if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")))
            return 2;
        std::printf("locked\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);  // until the test closes our input
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    return 0;
}

int recordOverFileSizeLimit(const QString& folder)
{
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    HistoryDatabase database(folder);
    if (!database.open())
        return 2;
    PostHistory history(database);
    QStringList failures;
    QObject::connect(&history, &PostHistory::writeFailed, [&](const QString& error) { failures << error; });
    const rlimit oneByte{1, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &oneByte);
    history.recordPost(QStringLiteral("站点"), QStringLiteral("文章"), QStringLiteral("http://a/"), {});
    const bool held = history.heldCount() == 1 && history.latestPostsOf(QStringLiteral("文章")).size() == 1;
    std::printf("%s\n", qPrintable(failures.join(QLatin1Char('|'))));
    return held && failures.size() == 1 && failures.first().startsWith(database.path()) ? 0 : 3;
}

int rowCount(HistoryDatabase& database)
{
    QSqlQuery query(database.database());
    return query.exec(QStringLiteral("SELECT count(*) FROM posts")) && query.next() ? query.value(0).toInt() : -1;
}

// A history of this program's in `folder`, with `posts` rows in one write.
bool makeHistory(const QString& folder, int posts)
{
    HistoryDatabase database(folder);
    QString error;
    return database.open()
        && database.write(
            [posts](QSqlQuery& query) {
                query.prepare(QStringLiteral("INSERT INTO posts (site, article, posted_at, post_url)"
                                             " VALUES (?, 'a', '2026-01-01T00:00:00Z', ?)"));
                for (int i = 0; i < posts; ++i) {
                    query.bindValue(0, QStringLiteral("site %1").arg(i));
                    query.bindValue(1, QStringLiteral("http://bbs.example/thread/%1").arg(i));
                    if (!query.exec())
                        return false;
                }
                return true;
            },
            &error);
}

// Statements run on a file by a connection of the test's own, as another
// program would run them.
bool runOn(const QString& path, const QStringList& statements)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString& statement : statements)
            ok = ok && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    return ok;
}

// The permission bits of a file, -1 when there is none.
int modeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A tooltip as the user reads it: Qt shows one that might be markup as rich text.
QString shownToolTip(const QModelIndex& index)
{
    const QString tip = index.data(Qt::ToolTipRole).toString();
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

QString stateOf(const RoundModel& round, int row)
{
    return round.index(row, RoundModel::StateColumn).data().toString();
}

}  // namespace

class TestPostHistory : public QObject {
    Q_OBJECT
private slots:
    // What counts as a post, per page, and what a site or article rename and a
    // mark by hand do to the history.
    void recordingRules()
    {
        TestDataFolder data;
        HistoryDatabase database(data.path());
        QVERIFY2(database.open(), qPrintable(database.problem()));
        PostHistory history(database);
        PostRecorder recorder(history);
        const QString site = QStringLiteral("本地论坛"), article = QStringLiteral("招聘启事");
        const QUrl form(QStringLiteral("http://bbs.example/post?fid=2")),
            thread(QStringLiteral("http://bbs.example/t/9"));
        auto latest = [&](const QString& a = QStringLiteral("招聘启事")) { return history.latestPostsOf(a); };

        // A submit without a paste since the load is not a post.
        recorder.loadStarted(1);
        recorder.loadFinished(1, form, true);
        recorder.formSubmitted(1, form, false);
        QCOMPARE(rowCount(database), 0);

        // Paste, submit (told once its load has started), the load ends at the thread.
        recorder.articlePasted(1, site, article);
        recorder.loadStarted(1);
        recorder.formSubmitted(1, form, false);
        recorder.loadFinished(1, thread, true);
        QCOMPARE(rowCount(database), 1);
        PostEntry post = latest().value(site);
        QCOMPARE(post.formUrl, form.toString());
        QCOMPARE(post.postUrl, thread.toString());
        QVERIFY(post.postedAt.isValid() && post.postedAt.timeSpec() == Qt::UTC);

        // The site refused it and showed the form again: the second submit,
        // with or without a new paste, updates the same post.
        recorder.loadStarted(1);
        recorder.formSubmitted(1, thread, false);
        const QUrl second(QStringLiteral("http://bbs.example/t/10"));
        recorder.loadFinished(1, second, true);
        QCOMPARE(rowCount(database), 1);
        QCOMPARE(latest().value(site).postUrl, second.toString());

        // Moving on in the same page to another site's form, then a search
        // there: no paste since that load, no post.
        recorder.loadStarted(1);
        recorder.loadFinished(1, QUrl(QStringLiteral("http://other.example/")), true);
        recorder.loadStarted(1);
        recorder.formSubmitted(1, QUrl(QStringLiteral("http://other.example/")), false);
        QCOMPARE(rowCount(database), 1);

        // Another article in another page; a script's post without a load.
        recorder.articlePasted(2, QStringLiteral("分类信息网"), QStringLiteral("二手车转让"));
        recorder.formSubmitted(2, QUrl(QStringLiteral("http://ads.example/new")), true);
        QCOMPARE(rowCount(database), 2);
        QCOMPARE(latest(QStringLiteral("二手车转让")).value(QStringLiteral("分类信息网")).postUrl,
                 QStringLiteral("http://ads.example/new"));

        // Renames carry the rows; a deleted name keeps them for its return.
        history.renameSite(site, QStringLiteral("本地论坛新"));
        history.renameArticle(article, QStringLiteral("招聘"));
        QVERIFY(latest(QStringLiteral("招聘")).contains(QStringLiteral("本地论坛新")));
        QVERIFY(latest().isEmpty());

        // By hand: a mark counts; unmarking withdraws without deleting a row.
        QVERIFY(history.markPosted(QStringLiteral("空网址站点"), QStringLiteral("招聘")));
        QVERIFY(latest(QStringLiteral("招聘")).value(QStringLiteral("空网址站点")).byHand);
        QVERIFY(history.unmarkPosted(QStringLiteral("空网址站点"), QStringLiteral("招聘")));
        QVERIFY(!latest(QStringLiteral("招聘")).contains(QStringLiteral("空网址站点")));
        QCOMPARE(rowCount(database), 3);

        // A user name and password in an address stay out of the file.
        const qint64 id = history.recordPost(QStringLiteral("带密码站点"), QStringLiteral("招聘"),
                                             QStringLiteral("http://poster:secret@bbs.example/post?fid=2"),
                                             QStringLiteral("http://poster:secret@bbs.example/post?fid=2"));
        history.updatePost(id, QStringLiteral("https://poster:secret@bbs.example/t/11"), false);
        QSqlQuery stored(database.database());
        QVERIFY(stored.exec(QStringLiteral("SELECT form_url, post_url FROM posts WHERE site = '带密码站点'")));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), QStringLiteral("http://bbs.example/post?fid=2"));
        QCOMPARE(stored.value(1).toString(), QStringLiteral("https://bbs.example/t/11"));
    }

    // Files of the history are their owner's only, as every stored file: the
    // database, the journals SQLite makes beside it, an export's copy and an
    // import's.
    void historyFilesAreTheOwnersOnly()
    {
        // SQLite makes its files as the umask lets it: readable by all here.
        struct UmaskGuard {
            mode_t before = ::umask(022);
            ~UmaskGuard() { ::umask(before); }
        } umaskGuard;
        TestDataFolder ours, exported, older;
        HistoryDatabase database(ours.path());
        QVERIFY(database.open());
        PostHistory(database).recordPost(QStringLiteral("s"), QStringLiteral("a"), {}, QStringLiteral("http://p/1"));
        for (const char* suffix : {"", "-wal", "-shm"})
            QCOMPARE(modeOf(database.path() + QLatin1String(suffix)), 0600);
        QCOMPARE(database.copyTo(exported.path()), QString());
        QCOMPARE(modeOf(exported.file(HistoryDatabase::fileName())), 0600);

        // A file made before, readable by all: opening it takes that away,
        // and an import of it is the owner's only.
        QVERIFY(makeHistory(older.path(), 2));
        const QString olderFile = older.file(HistoryDatabase::fileName());
        QVERIFY(QFile::setPermissions(olderFile,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        bool replaced = false;
        QCOMPARE(database.replaceFrom(older.path(), &replaced), QString());
        QVERIFY(replaced);
        PostHistory(database).recordPost(QStringLiteral("s"), QStringLiteral("a"), {}, {});
        for (const char* suffix : {"", "-wal", "-shm"})
            QCOMPARE(modeOf(database.path() + QLatin1String(suffix)), 0600);
        QCOMPARE(modeOf(olderFile), 0644);
        HistoryDatabase inPlace(older.path());
        QVERIFY(inPlace.open());
        QCOMPARE(modeOf(olderFile), 0600);
    }

    // A file this program must not use is named, left closed and never
    // written over, posts or not: one of a later version, one damaged past
    // its first page.
    void unusableFilesStayByteForByte()
    {
        const QString name = HistoryDatabase::fileName();
        TestDataFolder later, damaged;
        QVERIFY(makeHistory(later.path(), 1));
        QVERIFY(runOn(later.file(name), {QStringLiteral("PRAGMA user_version = 99")}));
        QVERIFY(makeHistory(damaged.path(), 2000));
        {
            QByteArray bytes = damaged.readBytes(name);
            const int pageSize = (uchar(bytes.at(16)) << 8) | uchar(bytes.at(17));
            QVERIFY(bytes.size() >= 16 * pageSize);
            const int page = int(bytes.size() / pageSize / 2);
            bytes.replace(page * pageSize, pageSize, QByteArray(pageSize, '\xa5'));
            damaged.writeBytes(name, bytes);
        }
        for (const TestDataFolder* folder : {&later, &damaged}) {
            const QByteArray before = folder->readBytes(name);
            HistoryDatabase database(folder->path());
            QVERIFY(!database.open());
            QVERIFY(database.problem().startsWith(database.path()));
            if (folder == &later)
                QVERIFY2(database.problem().contains(QLatin1String("99")), qPrintable(database.problem()));
            PostHistory history(database);
            QSignalSpy failed(&history, &PostHistory::writeFailed);
            history.recordPost(QStringLiteral("s"), QStringLiteral("a"), {}, {});
            QCOMPARE(failed.count(), 1);
            QVERIFY(!history.storeHeldPosts());
            QCOMPARE(history.heldCount(), 1);
            QCOMPARE(folder->readBytes(name), before);
            QVERIFY(!QFile::exists(folder->file(name + QStringLiteral("-wal"))));
        }
    }

    // The event orders the recorder accepts, one page each: P a paste, L a
    // load started, F the load finished (at the next address), S a form's
    // submit, X a script's post, U the address changed without a load (the
    // history API). The expected rows, the post's address, and how often it
    // settled (the continuous round moves on at each).
    void recorderEventOrders()
    {
        TestDataFolder data;
        HistoryDatabase database(data.path());
        QVERIFY2(database.open(), qPrintable(database.problem()));
        PostHistory history(database);
        PostRecorder recorder(history);
        const struct {
            const char* events;
            int posts;
            const char* address;  // "" for none
            int settled;
        } orders[] = {
            {"PLSF", 1, "/thread", 1},  // a form's submit is told after its load began
            {"PSLF", 1, "/thread", 1},  // or before it
            {"LFS", 0, "", 0},  // nothing pasted since the load
            {"PLFS", 0, "", 0},  // the paste was before another page loaded
            {"PXU", 1, "/thread", 1},  // an editor shows the new post by the history API
            {"PX", 1, "/form", 0},  // a script's post that opens nothing keeps the form's address
            {"PLSFLSF", 1, "/thread", 2},  // refused and sent again from the page it led to: one post
            {"PLSFPLSF", 1, "/thread", 2},  // the same article pasted again: still one post
            {"PSUF", 1, "/thread", 1},  // a load's own address change waits for its end
        };
        QSignalSpy settled(&recorder, &PostRecorder::postSettled);
        PostRecorder::PageKey scriptPostPage = 0;
        PostRecorder::PageKey page = 100;
        for (const auto& order : orders) {
            const QString article = QString::fromLatin1(order.events);
            const QUrl form(QStringLiteral("http://bbs.example/form")),
                thread(QStringLiteral("http://bbs.example/thread"));
            ++page;
            for (const char* e = order.events; *e; ++e) {
                switch (*e) {
                case 'P': recorder.articlePasted(page, QStringLiteral("论坛"), article); break;
                case 'L': recorder.loadStarted(page); break;
                case 'F': recorder.loadFinished(page, thread, true); break;
                case 'S': recorder.formSubmitted(page, form, false); break;
                case 'X': recorder.formSubmitted(page, form, true); break;
                case 'U': recorder.urlChanged(page, thread); break;
                }
            }
            const auto posts = history.latestPostsOf(article);
            QCOMPARE(int(posts.size()), order.posts > 0 ? 1 : 0);
            QCOMPARE(int(settled.count()), order.settled);
            for (const QList<QVariant>& told : std::as_const(settled))
                QCOMPARE(told.at(2).toString(), article);
            settled.clear();
            if (qstrcmp(order.events, "PX") == 0)
                scriptPostPage = page;
            if (order.posts > 0)
                QCOMPARE(QUrl(posts.value(QStringLiteral("论坛")).postUrl).path(), QString::fromLatin1(order.address));
        }
        QCOMPARE(rowCount(database), 7);
        // A script's post that neither loads nor moves on settles by itself, once.
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, PostRecorder::ScriptFollowUpMs + 3000);
        QCOMPARE(settled.first().at(0).value<PostRecorder::PageKey>(), scriptPostPage);
        QVERIFY(settled.first().at(3).toBool());
    }

    // One address, several forms: the fields taught at one address are one
    // form; a field filled again moves to its form's end and is kept once.
    // And F8 goes on from the top at once.
    void formsPerPageAndTheRoundsNextSite()
    {
        TestDataFolder data;
        HistoryDatabase database(data.path());
        QVERIFY2(database.open(), qPrintable(database.problem()));
        {
            FormMemory memory(database);
            const QString site = QStringLiteral("维基"), page = QStringLiteral("http://wiki.example/index.php");
            int login = memory.remember(site, page, {QStringLiteral("[{\"id\":\"user\"}]"), FormTarget::userName(), 0});
            QCOMPARE(
                memory.remember(site, page, {QStringLiteral("[{\"id\":\"pw\"}]"), FormTarget::password(), 0}, login),
                login);
            const int edit =
                memory.remember(site, page, {QStringLiteral("[{\"id\":\"text\"}]"), FormTarget::paragraph(1), 0});
            QVERIFY(edit != login);
            memory.remember(site, page, {QStringLiteral("[{\"id\":\"summary\"}]"), FormTarget::clause(1), 0}, edit);
            // The user name again, in a later load: back to its own form, at its end.
            QCOMPARE(memory.remember(site, page, {QStringLiteral("[{\"id\":\"user\"}]"), FormTarget::userName(), 0}),
                     login);
            FormMemory reread(database);
            const QList<QList<FormMemory::Field>> forms = reread.formsOf(site, page);
            QCOMPARE(forms.size(), 2);
            QStringList targets;
            for (const auto& form : forms) {
                QStringList names;
                for (const FormMemory::Field& field : form)
                    names << field.target.key();
                targets << names.join(QLatin1Char(','));
            }
            QCOMPARE(targets, (QStringList{QStringLiteral("password,user"), QStringLiteral("paragraph 1,clause 1")}));
            QCOMPARE(reread.fieldsOf(site, page).size(), 4);

            // A word of a later version stays through a store of the page and is never read as a text.
            const FormTarget later = FormTarget::fromKey(QStringLiteral("signature"));
            reread.remember(site, page, {QStringLiteral("[{\"id\":\"sig\"}]"), later, 0}, edit);
            reread.remember(site, page, {QStringLiteral("[{\"id\":\"text\"}]"), FormTarget::paragraph(2), 0});
            const QList<FormMemory::Field> again = FormMemory(database).fieldsOf(site, page);
            QCOMPARE(again.size(), 5);
            QCOMPARE(again.at(3).target.key(), QStringLiteral("signature"));
            QVERIFY(!again.at(3).target.isKnown());
            QCOMPARE(again.at(4).target, FormTarget::paragraph(2));
            for (const QString& key :
                 QStringList{"clause 16", "clause 03", "clause +3", "paragraph 0", "paragraph", "User"})
                QVERIFY2(!FormTarget::fromKey(key).isKnown(), qPrintable(key));
            QCOMPARE(FormTarget::fromKey(QStringLiteral("clause 15")), FormTarget::clause(15));
            QVERIFY(!FormTarget::clause(16).isKnown());
        }

        PostHistory history(database);
        int current = 2;
        QString said;
        PostRound::Hooks hooks;
        hooks.siteNames = [] { return QStringList{"A", "B", "C"}; };
        hooks.currentSite = [&] { return current; };
        hooks.currentArticle = [] { return QStringLiteral("文章"); };
        hooks.selectSite = [&](int position) { current = position; };
        hooks.openInNewTab = [](const QString&) {};
        PostRound round(history, hooks, nullptr);
        connect(&round, &PostRound::message, this, [&](const QString& text) { said = text; });
        QVERIFY(history.markPosted("B", QStringLiteral("文章")));
        round.nextSite();  // after the last site: at once from the top
        QCOMPARE(current, 0);
        QVERIFY2(said.contains(QStringLiteral("从列表开头")), qPrintable(said));
        round.nextSite();
        QCOMPARE(current, 2);
        QVERIFY(history.markPosted("A", QStringLiteral("文章")) && history.markPosted("C", QStringLiteral("文章")));
        round.nextSite();
        QCOMPARE(current, 2);
        QVERIFY2(said.contains(QStringLiteral("本轮已完成")), qPrintable(said));
    }

    // The database never stops the program and never loses a post without a
    // word: real faults, each once.
    void databaseFaultsAreReportedAndLoseNothing()
    {
        const QString product = QCoreApplication::applicationFilePath();
        {
            // A damaged file: closed, named, never written over.
            TestDataFolder data;
            const QByteArray garbage(8192, 'x');
            data.writeBytes(HistoryDatabase::fileName(), garbage);
            HistoryDatabase database(data.path());
            QVERIFY(!database.open());
            QVERIFY(database.problem().startsWith(database.path()));
            PostHistory history(database);
            QSignalSpy failed(&history, &PostHistory::writeFailed);
            history.recordPost(QStringLiteral("a"), QStringLiteral("b"), {}, {});
            QCOMPARE(failed.count(), 1);
            QCOMPARE(history.latestPostsOf(QStringLiteral("b")).size(), 1);  // held and shown
            QCOMPARE(data.readBytes(HistoryDatabase::fileName()), garbage);
        }
        {
            // A pipe in its place: no hang, a reason.
            TestDataFolder data;
            QCOMPARE(::mkfifo(QFile::encodeName(data.file(HistoryDatabase::fileName())).constData(), 0600), 0);
            HistoryDatabase database(data.path());
            QVERIFY(!database.open());
            QVERIFY(!database.problem().isEmpty());
        }
        TestDataFolder data;
        {
            // Another program holds the write lock: the post waits in memory
            // and is stored, first, by the next write after the lock is gone.
            HistoryDatabase database(data.path());
            QVERIFY(database.open());
            PostHistory history(database);
            QProcess holder;
            holder.start(product, {QStringLiteral("--hold-write-lock"), database.path()});
            QVERIFY(holder.waitForReadyRead(10000));
            QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
            QSignalSpy failed(&history, &PostHistory::writeFailed);
            history.recordPost(QStringLiteral("s1"), QStringLiteral("a"), {}, {});
            QCOMPARE(failed.count(), 1);
            QVERIFY(failed.first().first().toString().contains(QStringLiteral("locked")));
            QCOMPARE(history.heldCount(), 1);
            // A rename meanwhile waits too, and the round already sees it.
            history.recordPost(QStringLiteral("s0"), QStringLiteral("a"), {}, {});
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
            QVERIFY(history.storeHeldPosts());
            QProcess again;
            again.start(product, {QStringLiteral("--hold-write-lock"), database.path()});
            QVERIFY(again.waitForReadyRead(10000));
            history.renameSite(QStringLiteral("s0"), QStringLiteral("s0 renamed"));
            QVERIFY(history.latestPostsOf(QStringLiteral("a")).contains(QStringLiteral("s0 renamed")));
            again.closeWriteChannel();
            QVERIFY(again.waitForFinished(10000));
            history.recordPost(QStringLiteral("s2"), QStringLiteral("a"), {}, {});
            QCOMPARE(history.heldCount(), 0);
            QCOMPARE(rowCount(database), 3);
            QSqlQuery renamedRows(database.database());
            QVERIFY(renamedRows.exec(QStringLiteral("SELECT count(*) FROM posts WHERE site = 's0 renamed'")));
            QVERIFY(renamedRows.next() && renamedRows.value(0).toInt() == 1);
            QCOMPARE(history.latestPostsOf(QStringLiteral("a")).size(), 3);
        }
        {
            // A full disk (a file size limit of one byte) in a child process:
            // the post is held and reported, the file stays as it was.
            const QByteArray before = data.readBytes(HistoryDatabase::fileName());
            QProcess child;
            child.start(product, {QStringLiteral("--record-over-file-size-limit"), data.path()});
            QVERIFY(child.waitForFinished(20000));
            QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
            QCOMPARE(data.readBytes(HistoryDatabase::fileName()), before);
            HistoryDatabase database(data.path());
            QVERIFY(database.open());
            QCOMPARE(rowCount(database), 3);
        }
    }

    // Export and import copy whole databases, never one caught mid-transaction.
    void copiesAreConsistentSnapshots()
    {
        TestDataFolder ours, exported, other;
        HistoryDatabase database(ours.path());
        QVERIFY(database.open());
        PostHistory history(database);
        history.recordPost(QStringLiteral("s"), QStringLiteral("a"), {}, QStringLiteral("http://p/1"));

        // Another connection is in the middle of a write.
        {
            QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            writer.setDatabaseName(database.path());
            QVERIFY(writer.open());
            QVERIFY(writer.transaction());
            QVERIFY(QSqlQuery(writer).exec(QStringLiteral(
                "INSERT INTO posts (site, article, posted_at) VALUES ('half', 'a', '2026-01-01T00:00:00Z')")));
            exported.writeBytes(HistoryDatabase::fileName() + QStringLiteral("-journal"), "stale journal");
            QCOMPARE(database.copyTo(exported.path()), QString());
            writer.rollback();
            writer.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        QVERIFY(!QFile::exists(exported.file(HistoryDatabase::fileName() + QStringLiteral("-journal"))));

        HistoryDatabase copy(exported.path());
        QVERIFY(copy.open());
        QCOMPARE(rowCount(copy), 1);
        copy.close();

        // An import replaces the history and opens it; a folder without one
        // (the Windows original's) leaves it as it is.
        HistoryDatabase theirs(other.path());
        QVERIFY(theirs.open());
        PostHistory(theirs).recordPost(QStringLiteral("t1"), QStringLiteral("b"), {}, {});
        PostHistory(theirs).recordPost(QStringLiteral("t2"), QStringLiteral("b"), {}, {});
        theirs.close();
        bool replaced = false;
        QCOMPARE(database.replaceFrom(other.path(), &replaced), QString());
        QVERIFY(replaced && database.isOpen());
        QCOMPARE(rowCount(database), 2);
        TestDataFolder empty;
        QCOMPARE(database.replaceFrom(empty.path(), &replaced), QString());
        QVERIFY(!replaced);
        QCOMPARE(rowCount(database), 2);

        // A later version's history, a damaged one, or one that holds more
        // than this program's tables (code that would run on our next write)
        // is refused: ours stays.
        TestDataFolder newer, damaged, trigger, view, table;
        const QString name = HistoryDatabase::fileName();
        QVERIFY(runOn(newer.file(name), {QStringLiteral("PRAGMA user_version = 99")}));
        damaged.writeBytes(name, QByteArray(4096, 'x'));
        const std::pair<const TestDataFolder*, QString> extras[] = {
            {&trigger, QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON posts BEGIN DELETE FROM posts; END")},
            {&view, QStringLiteral("CREATE VIEW recent AS SELECT * FROM posts")},
            {&table, QStringLiteral("CREATE TABLE notes (text TEXT)")},
        };
        for (const auto& [folder, statement] : extras)
            QVERIFY(makeHistory(folder->path(), 1) && runOn(folder->file(name), {statement}));
        for (const TestDataFolder* folder : {&newer, &damaged, &trigger, &view, &table}) {
            const QString reason = database.replaceFrom(folder->path(), &replaced);
            QVERIFY(!reason.isEmpty());
            QVERIFY(!replaced && database.isOpen());
            QCOMPARE(rowCount(database), 2);
        }
        QVERIFY(database.replaceFrom(trigger.path(), &replaced).contains(QLatin1String("wipe")));
        history.recordPost(QStringLiteral("t3"), QStringLiteral("b"), {}, {});
        QCOMPARE(rowCount(database), 3);
        // Our own connection never runs functions a file's schema names.
        QSqlQuery trusted(database.database());
        QVERIFY(trusted.exec(QStringLiteral("PRAGMA trusted_schema")) && trusted.next());
        QCOMPARE(trusted.value(0).toInt(), 0);
    }

    // A post the database could not take is shown as not stored yet, with
    // the reason; at exit the user may try again once the lock is gone.
    void heldPostsAreShownAndOfferedAgainAtExit()
    {
        TestDataFolder data;
        HistoryDatabase database(data.path());
        QVERIFY(database.open());
        PostHistory history(database);
        history.recordPost(QStringLiteral("stored"), QStringLiteral("a"), {}, {});
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-write-lock"), database.path()});
        QVERIFY(holder.waitForReadyRead(10000));
        history.recordPost(QStringLiteral("held"), QStringLiteral("a"),
                           QStringLiteral("http://poster:secret@bbs.example/post"), {});
        QCOMPARE(history.heldCount(), 1);
        QVERIFY(history.lastFailure().contains(QLatin1String("locked")));

        RoundModel round;
        const QStringList sites{QStringLiteral("stored"), QStringLiteral("held"), QStringLiteral("not yet")};
        round.setRound(sites, history.latestPostsOf(QStringLiteral("a")));
        QCOMPARE(round.postedCount(), 2);
        QVERIFY(stateOf(round, 1) != stateOf(round, 0) && stateOf(round, 1) != stateOf(round, 2));
        QVERIFY(shownToolTip(round.index(1, RoundModel::StateColumn)).contains(history.lastFailure()));

        // Given up at exit: the box says why, the post stays held.
        QString asked;
        answerModal<QMessageBox>([&asked](QMessageBox* box) {
            asked = box->text();
            box->button(QMessageBox::Discard)->click();
        });
        QVERIFY(!HeldPostsPrompt::storeAtExit(history, nullptr));
        QVERIFY2(asked.contains(QLatin1String("locked")), qPrintable(asked));
        QCOMPARE(history.heldCount(), 1);

        // Tried again after the lock is gone: stored, without the password.
        int boxes = 0;
        answerModal<QMessageBox>([&](QMessageBox* box) {
            ++boxes;
            holder.closeWriteChannel();
            holder.waitForFinished(10000);
            box->button(QMessageBox::Retry)->click();
        });
        QVERIFY(HeldPostsPrompt::storeAtExit(history, nullptr));
        QCOMPARE(boxes, 1);
        QCOMPARE(history.heldCount(), 0);
        QCOMPARE(rowCount(database), 2);
        QSqlQuery secret(database.database());
        QVERIFY(secret.exec(QStringLiteral("SELECT count(*) FROM posts WHERE form_url LIKE '%secret%'")));
        QVERIFY(secret.next() && secret.value(0).toInt() == 0);
        round.setRound(sites, history.latestPostsOf(QStringLiteral("a")));
        QCOMPARE(stateOf(round, 1), stateOf(round, 0));
    }

    // Site names, addresses and reasons come from pages and files: their
    // tooltips show them as the characters they are, never as markup.
    void roundToolTipsShowPageTextsAsTheyAre()
    {
        const QString site = QStringLiteral("<img src=\"x.png\">论坛");
        PostEntry post;
        post.id = -1;  // held
        post.site = site;
        post.postedAt = QDateTime::currentDateTimeUtc();
        post.postUrl = QStringLiteral("http://bbs.example/t?<b>1</b>");
        post.heldBecause = QStringLiteral("<i>/data/history.sqlite</i>: database is locked");
        RoundModel round;
        round.setRound({site}, {{site, post}});
        QCOMPARE(shownToolTip(round.index(0, RoundModel::SiteColumn)), site);
        QCOMPARE(shownToolTip(round.index(0, RoundModel::AddressColumn)), post.postUrl);
        QVERIFY(shownToolTip(round.index(0, RoundModel::StateColumn)).contains(post.heldBecause));
    }
};

int main(int argc, char** argv)
{
    // The child roles need no window system.
    if (argc == 3
        && (qstrcmp(argv[1], "--hold-write-lock") == 0 || qstrcmp(argv[1], "--record-over-file-size-limit") == 0)) {
        QCoreApplication app(argc, argv);
        const QString path = app.arguments().at(2);
        return qstrcmp(argv[1], "--hold-write-lock") == 0 ? holdWriteLock(path) : recordOverFileSizeLimit(path);
    }
    QApplication app(argc, argv);  // the exit's box, the round's tooltips
    TestPostHistory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_posthistory.moc"
