/*
 * Moves journal-entry import layouts between ZORV_TCONFIG_IMP_LANC and the plain value
 * TZORV_TCONFIG_IMP_LANC. A manager from CreateMgr opens rows with Consulta or Localiza and hands
 * over the current one through GetRegistro, while the static Le and Grava work on a connection
 * without a dataset. The formula fields are not handled by name: ColunasFormula lists the columns,
 * impLancMembros lists the matching members, and the three transfer methods walk both in step. The
 * few other columns are written out one by one.
 */
#include "platform/importacao/TZORV_TCONFIG_IMP_LANCMGR.h"

#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// A NULL or blank flag takes padrao, which the callers set to true for BDCOMDELIMITADOR, so an
// unfilled row is read as a delimited layout. Text other than 'TRUE', 'T' or '1' is false.
bool impLancBool(const QVariant &v, bool padrao)
{
    const QString t = v.toString().trimmed();
    if (v.isNull() || t.isEmpty())
        return padrao;
    return t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
           t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

QString impLancTexto(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// The formula members in the order of ColunasFormula().
std::vector<QString TZORV_TCONFIG_IMP_LANC::*> impLancMembros()
{
    using L = TZORV_TCONFIG_IMP_LANC;
    // Entry i must be the member for entry i of ColunasFormula, as the transfer methods pair the
    // two lists by index alone. Index 5, for example, is VALOR here and BDVALOR there; a swap in
    // one list would store a formula under another column without any error.
    return {&L::DATA,        &L::DEBITO,      &L::CREDITO,        &L::PARTICIPANTED, &L::PARTICIPANTEC,
            &L::VALOR,       &L::CONTABILIZACAO, &L::HISTORICO,   &L::DOCUMENTO,     &L::COMPLEMENTO,
            &L::LOTE,        &L::CONCILIADO,  &L::FILIAL,         &L::NOTAEXP,       &L::IDENTCC,
            &L::EMPREEDEB,   &L::UNIDADEDEB,  &L::EMPREECRE,      &L::UNIDADECRE,    &L::PRCODIMOVEL,
            &L::PRTIPODOC,   &L::PRTIPOLAN,   &L::PRTIPOCTA,      &L::PRCODBANC,     &L::PRTIPOPART,
            &L::PRPART,      &L::PRCPF,       &L::PRTIPOPER,      &L::PRTIPOCTATRANS, &L::PRCODBANCTRANS,
            &L::PRTIPOPERTRANS};
}

} // namespace

QChar TZORV_TCONFIG_IMP_LANC::Delimitador() const
{
    // The null character tells the caller that there is no usable delimiter: the layout is
    // fixed-width, or its delimiter text is empty or only white space.
    return COMDELIMITADOR && !DELIMITADOR.trimmed().isEmpty() ? DELIMITADOR.at(0) : QChar();
}

const QString &TZORV_TCONFIG_IMP_LANCMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_TCONFIG_IMP_LANC");
    return t;
}

const QStringList &TZORV_TCONFIG_IMP_LANCMGR::ColunasFormula()
{
    // This list feeds the SELECT of Le and the column list of Grava, and ColunasProdutorRural is
    // cut from it. A new formula needs its column here and its member at the same place in
    // impLancMembros.
    static const QStringList c = {
        QStringLiteral("BDDATA"),          QStringLiteral("BDDEBITO"),         QStringLiteral("BDCREDITO"),
        QStringLiteral("BDPARTICIPANTED"), QStringLiteral("BDPARTICIPANTEC"),  QStringLiteral("BDVALOR"),
        QStringLiteral("BDCONTABILIZACAO"), QStringLiteral("BDHISTORICO"),     QStringLiteral("BDDOCUMENTO"),
        QStringLiteral("BDCOMPLEMENTO"),   QStringLiteral("BDLOTE"),           QStringLiteral("BDCONCILIADO"),
        QStringLiteral("BDFILIAL"),        QStringLiteral("BDNOTAEXP"),        QStringLiteral("BDIDENTCC"),
        QStringLiteral("BDEMPREEDEB"),     QStringLiteral("BDUNIDADEDEB"),     QStringLiteral("BDEMPREECRE"),
        QStringLiteral("BDUNIDADECRE"),    QStringLiteral("BDPRCODIMOVEL"),    QStringLiteral("BDPRTIPODOC"),
        QStringLiteral("BDPRTIPOLAN"),     QStringLiteral("BDPRTIPOCTA"),      QStringLiteral("BDPRCODBANC"),
        QStringLiteral("BDPRTIPOPART"),    QStringLiteral("BDPRPART"),         QStringLiteral("BDPRCPF"),
        QStringLiteral("BDPRTIPOPER"),     QStringLiteral("BDPRTIPOCTATRANS"), QStringLiteral("BDPRCODBANCTRANS"),
        QStringLiteral("BDPRTIPOPERTRANS")};
    return c;
}

const QStringList &TZORV_TCONFIG_IMP_LANCMGR::ColunasProdutorRural()
{
    // The cut starts at BDPRCODIMOVEL, index 19 of 31, and runs to the end, which gives twelve
    // names. A column appended to ColunasFormula would therefore join this group too, so a formula
    // of another kind belongs before index 19.
    static const QStringList c = ColunasFormula().mid(ColunasFormula().indexOf(QStringLiteral("BDPRCODIMOVEL")));
    return c;
}

TZORV_TCONFIG_IMP_LANCMGR::TZORV_TCONFIG_IMP_LANCMGR(QObject *owner, const QString &dataModuleName,
                                                     const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_TCONFIG_IMP_LANCMGR *TZORV_TCONFIG_IMP_LANCMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_TCONFIG_IMP_LANC");
    return new TZORV_TCONFIG_IMP_LANCMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

void TZORV_TCONFIG_IMP_LANCMGR::Consulta()
{
    CommandText(QStringLiteral("SELECT BDCODIMPLANC, BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR "
                               "FROM ZORV_TCONFIG_IMP_LANC ORDER BY BDCODIMPLANC"));
}

bool TZORV_TCONFIG_IMP_LANCMGR::Localiza(int codigo)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_TCONFIG_IMP_LANC WHERE BDCODIMPLANC = ?"), eaNone, false,
                {codigo});
    return !IsEmpty();
}

TZORV_TCONFIG_IMP_LANC TZORV_TCONFIG_IMP_LANCMGR::GetRegistro() const
{
    TZORV_TCONFIG_IMP_LANC l;
    if (!Active() || IsEmpty() || EOF())
        return l;
    const ClientDataSet &ds = DataSet();
    auto texto = [&](const QString &coluna) {
        const std::optional<Field> f = ds.FindField(coluna);
        return f ? f->AsString() : QString();
    };
    auto inteiro = [&](const QString &coluna, int padrao) {
        const std::optional<Field> f = ds.FindField(coluna);
        // A column that is absent from the open query and one that is NULL both give padrao. After
        // Consulta, which selects four columns, LINHA_INICIAL is thus 1 and not 0.
        return f && !f->IsNull() ? int(f->AsInteger()) : padrao;
    };
    l.CODIMPLANC = inteiro(QStringLiteral("BDCODIMPLANC"), 0);
    l.MODELO = texto(QStringLiteral("BDMODELO"));
    const std::optional<Field> delim = ds.FindField(QStringLiteral("BDCOMDELIMITADOR"));
    l.COMDELIMITADOR = delim ? impLancBool(delim->AsVariant(), true) : true;
    l.DELIMITADOR = texto(QStringLiteral("BDDELIMITADOR"));
    l.LINHA_INICIAL = inteiro(QStringLiteral("BDLINHA_INICIAL"), 1);
    l.DESCARTAR_LINHAS = inteiro(QStringLiteral("BDDESCARTAR_LINHAS"), 0);
    const auto membros = impLancMembros();
    const QStringList &colunas = ColunasFormula();
    // The loop is bounded by the columns but indexes the members, so impLancMembros must be at
    // least as long as ColunasFormula.
    for (int i = 0; i < colunas.size(); ++i)
        l.*membros[std::size_t(i)] = texto(colunas[i]);
    return l;
}

std::optional<TZORV_TCONFIG_IMP_LANC> TZORV_TCONFIG_IMP_LANCMGR::Le(Connection &c, int codigo)
{
    // Six fixed columns come first and the formula columns follow through %1, so the positions
    // read below depend on this order.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODIMPLANC, BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR, "
                                            "BDLINHA_INICIAL, BDDESCARTAR_LINHAS, %1 FROM ZORV_TCONFIG_IMP_LANC "
                                            "WHERE BDCODIMPLANC = ?")
                                 .arg(ColunasFormula().join(QStringLiteral(", "))),
                             {codigo});
    if (!q.next())
        return std::nullopt;
    TZORV_TCONFIG_IMP_LANC l;
    l.CODIMPLANC = q.value(0).toInt();
    l.MODELO = q.value(1).toString();
    l.COMDELIMITADOR = impLancBool(q.value(2), true);
    l.DELIMITADOR = q.value(3).toString();
    l.LINHA_INICIAL = q.value(4).isNull() ? 1 : q.value(4).toInt();
    l.DESCARTAR_LINHAS = q.value(5).isNull() ? 0 : q.value(5).toInt();
    const auto membros = impLancMembros();
    // Formula i is at position 6 + i: BDDATA at 6, BDVALOR at 11 and BDPRTIPOPERTRANS at 36.
    // Another fixed column in the SELECT would shift that offset.
    for (std::size_t i = 0; i < membros.size(); ++i)
        l.*membros[i] = q.value(int(6 + i)).toString();
    return l;
}

void TZORV_TCONFIG_IMP_LANCMGR::Grava(Connection &c, const TZORV_TCONFIG_IMP_LANC &l)
{
    QStringList colunas = {QStringLiteral("BDCODIMPLANC"),    QStringLiteral("BDMODELO"),
                           QStringLiteral("BDCOMDELIMITADOR"), QStringLiteral("BDDELIMITADOR"),
                           QStringLiteral("BDLINHA_INICIAL"), QStringLiteral("BDDESCARTAR_LINHAS")};
    // Columns and values are built in two parallel lists, fixed ones first and formulas after, and
    // must end with the same length and order, 37 each.
    colunas += ColunasFormula();
    QVariantList valores = {l.CODIMPLANC, l.MODELO, impLancTexto(l.COMDELIMITADOR), l.DELIMITADOR,
                            l.LINHA_INICIAL, l.DESCARTAR_LINHAS};
    // Formulas are stored in upper case, including any literal text inside them; MODELO and
    // DELIMITADOR are kept as typed.
    for (QString TZORV_TCONFIG_IMP_LANC::*m : impLancMembros())
        valores << (l.*m).toUpper();
    Sql::exec(c, Dialect::upsert(Tabela(), colunas, {QStringLiteral("BDCODIMPLANC")}), valores);
}

} // namespace zorv
