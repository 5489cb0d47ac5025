/*
 * Gives the query tests a seeded database and a ready bank screen, and lets them inspect what the
 * user would have been shown. SetUp replaces two settings shared by the whole process, the default
 * connection and the dialog service, and TearDown undoes both once the dialog failures have been
 * read. A test opens its screen through abreConsultaBancos() and then drives it, checking rows
 * with codigos() and stored data with conta(). The screen's overrides note what they saw in public
 * members, and the test fills one of those to refuse deletions.
 */
#pragma once
// A fresh database with a few banks and histories, the framework's data
// modules, and a scripted dialog service whose unexpected questions fail
// the test; plus a bank query screen as a module's query would be written.

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::testes {

inline void processa()
{
    // Handling one event can post others, such as a layout followed by a paint. A fixed number of
    // passes picks up such followers without risking an endless loop.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Saves a picture of the screen when ZORV_SCREENSHOTS names a folder.
inline void salvaImagem(QWidget &tela, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("ZORV_SCREENSHOTS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    // Lets pending layout and paint work finish, so the picture shows the screen as it currently
    // stands.
    processa();
    tela.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

// The codes of a column over the rows the dataset shows, in order.
inline QList<qint64> codigos(const ClientDataSet &ds, const char *campo = "BDCODBAN")
{
    QList<qint64> out;
    const int f = ds.FieldIndex(QString::fromLatin1(campo));
    for (int r = 0; r < ds.VisibleCount(); ++r)
        out << ds.ValueAt(r, f).toLongLong();
    return out;
}

class ConsultaFixture : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // Installed before the data modules are created and removed only after they are destroyed,
        // so they exist only while a default connection is set.
        Connection::setDefaultConnection(&conn());
        m_dmOwner = std::make_unique<QObject>();
        createFrameworkDataModules(m_dmOwner.get());
        auto s = std::make_unique<ScriptedDialogs>();
        // Taken before the move, as the dialog service owns the object from then on. The pointer
        // is good until TearDown puts the previous service back, so the failures have to be read
        // before that.
        dialogs = s.get();
        m_previous = setDialogService(std::move(s));
        const std::vector<std::pair<int, const char *>> bancos = {
            {1, "Banco do Brasil"}, {33, "Santander"}, {77, "Banco Inter"}, {104, "Caixa Econômica Federal"},
            {237, "Bradesco"},      {341, "Itaú Unibanco"}, {422, "Safra"},  {756, "Sicoob"}};
        for (const auto &[codigo, nome] : bancos)
            Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (?, ?)"),
                      {codigo, QString::fromUtf8(nome)});
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        setDialogService(std::move(m_previous));
        m_dmOwner.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    qint64 conta(const QString &sql, const QVariantList &params = {})
    {
        return Sql::scalar(conn(), sql, params).toLongLong();
    }
    // Empty when no dialog was shown, so a test can compare it without checking first.
    QString ultimaMensagem() const { return dialogs->texts().isEmpty() ? QString() : dialogs->texts().last(); }

    ScriptedDialogs *dialogs = nullptr;

private:
    std::unique_ptr<QObject> m_dmOwner;
    std::unique_ptr<DialogService> m_previous;
};

// The bank query: a manager over TBANCOS on the query data module, two
// columns, a painter that marks one bank, and the deletion events recorded.
class TfrConsultaBancosTeste : public TfrConsulta_Padrao_QZM {
public:
    explicit TfrConsultaBancosTeste(QWidget *parent = nullptr) : TfrConsulta_Padrao_QZM(parent)
    {
        setWindowTitle(QStringLiteral("Consulta de bancos"));
    }
    using TfrConsulta_Padrao_QZM::FForcaFiltroEmMemoria;

    ClientDataSet &ds() const { return GetDAOFactory()->DataSet(); }
    qint64 codigoAtual() const { return GetDAOFactory()->FN("BDCODBAN").AsInteger(); }
    bool vaiPara(qint64 codigo) { return ds().Locate(QStringLiteral("BDCODBAN"), codigo); }

    QList<qint64> antesExcluir;
    // Codes whose deletion grGridBeforeDeleteRecord() cancels; empty, it lets each one through.
    QSet<qint64> recusar;
    int fimExclusao = 0;
    // Once true it stays true: it tells that at least one cell was drawn with a painter, not that
    // the latest one was.
    bool pintouComPainter = false;

protected:
    TDAOFactory *SetDAOFactory() override
    {
        auto *m = new TDAOFactory(this, QStringLiteral("dmQZMConsulta"), QStringLiteral("tbBancos"),
                                  QStringLiteral("TBANCOS"));
        SetFilterSearch(QStringLiteral("SELECT BDCODBAN, BDNOMBAN FROM TBANCOS ORDER BY BDCODBAN"));
        return m;
    }
    void FormCreate() override
    {
        TfrConsulta_Padrao_QZM::FormCreate();
        grGrid->AddColuna(QStringLiteral("BDCODBAN"), QStringLiteral("Código"), 80);
        grGrid->AddColuna(QStringLiteral("BDNOMBAN"), QStringLiteral("Nome do banco"), 320);
    }
    void grGrid_Padrao_QZMMostraDado(const TCampoGrid &campo, bool focado, const QRect &, TCanvasGrid &canvas,
                                     const TColunaGrid &, QString &texto) override
    {
        if (canvas.Painter)
            pintouComPainter = true;
        // Changes a single cell, the name of bank 237, which is drawn as "Bradesco
        // (preferencial)". The suffix goes into the text to be drawn and not into the dataset, so
        // codigos() and searches still see the stored values.
        if (campo.FieldName().compare(QStringLiteral("BDNOMBAN"), Qt::CaseInsensitive) == 0
            && campo.FN(QStringLiteral("BDCODBAN")).AsInteger() == 237) {
            texto += QStringLiteral(" (preferencial)");
            // The focused cell keeps the font colour it came with.
            if (!focado)
                canvas.FontColor = QColor(Qt::darkBlue);
        }
    }
    void grGridBeforeDeleteRecord(bool &cancelar) override
    {
        // The code is noted before the decision, so antesExcluir lists refused records too. With
        // 33 in recusar, deleting Santander adds 33 to the list and sets cancelar to true.
        const qint64 c = codigoAtual();
        antesExcluir << c;
        cancelar = recusar.contains(c);
    }
    void grGridFimProcessoExclusaoRecord() override { ++fimExclusao; }
};

// Opens a bank query as the launcher would, without an owner.
inline std::unique_ptr<TfrConsultaBancosTeste> abreConsultaBancos()
{
    // The caller owns the screen through the returned pointer and has to let it go before the
    // fixture's TearDown, which takes away the data modules and the connection.
    auto tela = std::make_unique<TfrConsultaBancosTeste>();
    tela->Inicializar();
    tela->SetListaObj(TListaObj());
    tela->show();
    processa();
    return tela;
}

} // namespace zorv::testes
