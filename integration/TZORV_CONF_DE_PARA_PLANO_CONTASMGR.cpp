/*
 * Writes the source side of the chart-of-accounts mapping rows and tells whether a preparation
 * already has rows. Append opens an empty dataset if needed, the setters fill the current row and
 * Post adds it to the batch. CommitRetanning then saves the batch, or pLimparDao throws it away.
 * m_pendentes counts the rows posted since the last of these two took effect.
 */
#include "integration/TZORV_CONF_DE_PARA_PLANO_CONTASMGR.h"

#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"
#include "platform/migracao/ClassificacaoSemZeros.h"

namespace zorv {

namespace {

// A code typed in an edit: nothing when the text is not one.
std::optional<int> deParaPlanoContasCodigo(const QString &texto)
{
    // toInt must accept the whole trimmed text, so "7 " gives 7, but "7.1" gives nothing rather
    // than 7.
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

const QString &TZORV_CONF_DE_PARA_PLANO_CONTASMGR::Tabela()
{
    // A local static is created on first use, so the name is ready whenever a constructor asks for
    // it.
    static const QString t = QStringLiteral("ZORV_CONF_DE_PARA_PLANO_CONTAS");
    return t;
}

TZORV_CONF_DE_PARA_PLANO_CONTASMGR::TZORV_CONF_DE_PARA_PLANO_CONTASMGR(QObject *owner,
                                                                       const QString &dataModuleName,
                                                                       const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
    // The matching and whatever calls the key by name find it registered.
    RegistraSpClassificacaoSemZeros();
}

TZORV_CONF_DE_PARA_PLANO_CONTASMGR *TZORV_CONF_DE_PARA_PLANO_CONTASMGR::CreateMgr(QObject *owner, bool edicao)
{
    // Only the data module depends on edicao. The dataset name is passed on twice and has to be
    // the same in both places.
    const QString dm = dataModuleFor(edicao, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_CONF_DE_PARA_PLANO_CONTAS");
    return new TZORV_CONF_DE_PARA_PLANO_CONTASMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

bool TZORV_CONF_DE_PARA_PLANO_CONTASMGR::existePreparacao(const QString &plano, const QString &preparacao)
{
    const auto p = deParaPlanoContasCodigo(plano);
    const auto prep = deParaPlanoContasCodigo(preparacao);
    // Text that is not a code counts as "no rows" and raises no error, so half-typed input can be
    // passed in.
    if (!p || !prep)
        return false;
    // One matching row settles the answer, hence LIMIT 1; the values are bound in the order plan,
    // preparation.
    QSqlQuery q = Sql::query(GetConnection(),
                             QStringLiteral("SELECT 1 FROM ZORV_CONF_DE_PARA_PLANO_CONTAS "
                                            "WHERE BDCODPLAPADRAO = ? AND BDCODPREP = ? LIMIT 1"),
                             {*p, *prep});
    return q.next();
}

void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::garanteAberto()
{
    if (!Active())
        SelectVazio();
}

void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::Append()
{
    // Must come first, because the inherited Append needs an open dataset to add the row to.
    garanteAberto();
    TDAOFactory::Append();
}

// The setters find their column by a name given as text, so a misspelt name is not caught when
// compiling. They act on the current row and belong between Append and Post.
void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::setCodPlaPadrao(int plano) { FN("BDCODPLAPADRAO").SetAsInteger(plano); }
void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::setCodPrep(int preparacao) { FN("BDCODPREP").SetAsInteger(preparacao); }
void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::setCodTplaDe(int conta) { FN("BDCODTPLADE").SetAsInteger(conta); }

void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::setCtaLonDe(const QString &classificacao)
{
    FN("BDCTALONDE").SetAsString(classificacao);
    // Kept in step with BDCTALONDE by filling both from one argument, so callers have no second
    // column to set.
    FN("BDCTALONNIVEL1").SetAsString(ClassificacaoSemZeros(classificacao));
}

void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::setNomCtaDe(const QString &nome) { FN("BDNOMCTADE").SetAsString(nome); }
void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::setApeCtaDe(const QString &apelido) { FN("BDAPECTADE").SetAsString(apelido); }
void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::setTipCtaDe(int tipo) { FN("BDTIPCTADE").SetAsInteger(tipo); }
void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::setRelCtaDe(int relatorio) { FN("BDRELCTADE").SetAsInteger(relatorio); }
void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::setGrupoCtaDe(int grupo) { FN("BDGRUPOCTADE").SetAsInteger(grupo); }

void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::setParticipanteDe(int participante)
{
    FN("BDPARTICIPANTEDE").SetAsInteger(participante);
}

void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::Post()
{
    TDAOFactory::Post();
    // Comes after the inherited Post, so a failed row leaves the count as it was.
    ++m_pendentes;
}

void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::CommitRetanning()
{
    // With no open dataset there is nothing to save, and the counter is left untouched.
    if (!Active())
        return;
    TDAOFactory::CommitRetanning();
    m_pendentes = 0;
}

void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::pLimparDao()
{
    // Rolls back first and closes afterwards, and skips both when the dataset is not active. The
    // next Append then opens a new empty one through garanteAberto.
    if (Active()) {
        RollBack();
        Close();
    }
    m_pendentes = 0;
}

} // namespace zorv
