/*
 * Runs a mapping engine against a real test database while its surroundings are replaced: dialogs
 * are recorded instead of shown, and the launcher can be swapped for one that only notes the
 * request. A test inserts a layout or writes a source file, wires an engine with edits and liga(),
 * calls Execute(), then compares the list lines, the stored rows and the dialogs. The default
 * connection and the dialog service are shared by the whole process, so SetUp replaces them and
 * TearDown puts them back or clears them.
 */
#pragma once
// What the mapping engine tests share: the engine's edits as a screen
// holds them, layouts inserted as rows, source files in a temporary
// folder, scripted dialogs, and the mapping rows and list lines read back.

#include "tests/support/TestDatabase.h"

#include "integration/IntegracaoDeParaComum.h"
#include "platform/db/Sql.h"
#include "platform/services/Dialogs.h"
#include "platform/services/LancadorTelas.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace zorv::test {

// One line of the list: its kind and text.
struct DeParaEngineLinha {
    // The kind comes first because the helpers build the struct by position, as in {tiAtencao, t}.
    TTipoInconsistencia tipo;
    QString texto;
    // Both members take part, so the right text under the wrong kind still fails a comparison.
    friend bool operator==(const DeParaEngineLinha &, const DeParaEngineLinha &) = default;
};

// GoogleTest prints through this when a comparison fails; it must stay in the struct's namespace
// to be found. The kind shows as its number.
inline std::ostream &operator<<(std::ostream &os, const DeParaEngineLinha &l)
{
    return os << int(l.tipo) << ":" << l.texto.toStdString();
}

// Records the screen the engine asks the launcher for.
struct DeParaEngineLancador : TLancadorTelas {
    // Opens nothing and returns null. Only the latest request is kept, since each call overwrites
    // the one before.
    QObject *abre(const QString &className, QObject *, const TListaObj &params, AoFechar) override
    {
        classe = className;
        parametros = params;
        return nullptr;
    }
    QString classe;
    TListaObj parametros;
};

class DeParaEngineBase : public DbBackendTest {
protected:
    // The base runs first because conn() is used right after it.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        auto d = std::make_unique<ScriptedDialogs>();
        // The plain pointer is taken before the move, which hands ownership to the dialog service.
        m_dialogos = d.get();
        m_dialogosAntes = setDialogService(std::move(d));
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // The scripted dialogs come back from this call and are destroyed at once, so m_dialogos
        // must not be used afterwards.
        setDialogService(std::move(m_dialogosAntes));
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // A layout: (code, first line, trailing lines, {caption, column}...).
    void layout(const QString &tabela, int codigo, int linhaInicial, int descartar,
                const std::vector<std::pair<QString, int>> &colunas)
    {
        // The table name is put in as text because a placeholder can only stand for a value.
        Sql::exec(conn(), QStringLiteral("INSERT INTO %1 (BDCODGERADOR, BDMODELO, BDLINHA_INICIAL, BDDESCARTAR_LINHAS) "
                                         "VALUES (?, 'Modelo', ?, ?)").arg(tabela),
                  {codigo, linhaInicial, descartar});
        // Any table other than the chart's gets its columns stored in the cost-centre column
        // table.
        for (const auto &[campo, coluna] : colunas)
            Sql::exec(conn(), QStringLiteral("INSERT INTO %1 (BDCODGERADOR, BDCAMPO, BDCOLUNA) VALUES (?, ?, ?)")
                                  .arg(tabela == u"ZORV_GERADOR_PLANO_CONTAS" ? QStringLiteral("ZORV_GERADOR_COLUNAS_PLANO_CONTAS")
                                                                               : QStringLiteral("ZORV_GERADOR_COLUNAS_CENTRO_CUSTO")),
                      {codigo, campo, coluna});
    }

    // A second call with the same name replaces the content, which the repeated-run tests use. The
    // file is closed when f goes out of scope, so the bytes are on disk before the caller has the
    // path. EXPECT is used because ASSERT cannot appear in a function that returns a value.
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        return caminho;
    }

    // The edits of the preparation screen.
    QLineEdit *edit(const QString &texto)
    {
        // The fixture owns the edits until the test ends. Each lives behind its own pointer, so
        // growth of the vector does not move an edit an engine already holds.
        m_edits.push_back(std::make_unique<QLineEdit>(texto));
        return m_edits.back().get();
    }

    // With the linking screen off, VinculosChamados() still counts the requests, and the tests
    // check that count.
    void liga(TIntegracaoDeParaComum &e)
    {
        e.SetConexao(&conn());
        e.SetAbreVinculo(false);
    }

    // An engine without a list gives an empty result, the same as one with an empty list.
    static std::vector<DeParaEngineLinha> linhas(const TIntegracaoDeParaComum &e)
    {
        std::vector<DeParaEngineLinha> r;
        if (e.Inconsistencias())
            for (const TItemInconsistencia &i : e.Inconsistencias()->Itens())
                r.push_back({i.tipo, i.texto});
        return r;
    }
    static DeParaEngineLinha atencao(const QString &t) { return {tiAtencao, t}; }
    static DeParaEngineLinha info(const QString &t) { return {tiInformativo, t}; }

    // Rows of a query, each value as text ("<null>" for null).
    std::vector<QStringList> linhasSql(const QString &sql, const QVariantList &params = {})
    {
        std::vector<QStringList> r;
        QSqlQuery q = Sql::query(conn(), sql, params);
        const int n = q.record().count();
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < n; ++i)
                l << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            r.push_back(l);
        }
        return r;
    }

    // How many times the list was shown to the user.
    int listasMostradas() const
    {
        // A list is recognised by the opening words of its text, so other messages, such as the
        // one for an empty table, are not counted.
        int n = 0;
        for (const auto &s : m_dialogos->shown())
            if (s.text.startsWith(QStringLiteral("Atenção: ")) || s.text.startsWith(QStringLiteral("Erro: "))
                || s.text.startsWith(QStringLiteral("Informação: ")))
                ++n;
        return n;
    }

    // Not owned; valid between SetUp and TearDown.
    ScriptedDialogs *m_dialogos = nullptr;
    std::unique_ptr<DialogService> m_dialogosAntes;
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QLineEdit>> m_edits;
};

} // namespace zorv::test
