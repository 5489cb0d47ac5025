/*
 * Loads and stores bank-statement import layouts in ZORV_TCONFIG_IMP_EXT, either through a
 * manager's open dataset or straight over a connection. CreateMgr builds a manager, Consulta or
 * Localiza opens rows in it, and GetRegistro copies the current row into a plain
 * TZORV_TCONFIG_IMP_EXT value. Le and Grava need no manager: they read one row by code and upsert
 * one row. Both follow the column order of impExtColunas by position, and impExtBool and
 * impExtTexto turn the table's text flags into bool and back.
 */
#include "platform/importacao/TZORV_TCONFIG_IMP_EXTMGR.h"

#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// NULL and blank text give padrao, so a row without the flag keeps the layout's default. 'TRUE'
// and 'T' in either case and '1' are true; other text, such as 'S' or 'FALSE', is false.
bool impExtBool(const QVariant &v, bool padrao)
{
    const QString t = v.toString().trimmed();
    if (v.isNull() || t.isEmpty())
        return padrao;
    return t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
           t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

QString impExtTexto(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

const QStringList &impExtColunas()
{
    // The order is a contract: Le reads these columns as positions 0 to 11 and Grava lists its
    // values in the same sequence. A column added or moved here must change in both, or values
    // land in the wrong fields.
    static const QStringList c = {QStringLiteral("BDCODEXTBANC"),      QStringLiteral("BDMODELO"),
                                  QStringLiteral("BDCOMDELIMITADOR"),  QStringLiteral("BDDELIMITADOR"),
                                  QStringLiteral("BDLINHA_INICIAL"),   QStringLiteral("BDDESCARTAR_LINHAS"),
                                  QStringLiteral("BDNAOIMPORT_DIF_DC"), QStringLiteral("BDDATA_HIST"),
                                  QStringLiteral("BDVALOR_HIST"),      QStringLiteral("BDHISTORICO_HIST"),
                                  QStringLiteral("BDNDOC_HIST"),       QStringLiteral("BDDC_HIST")};
    return c;
}

} // namespace

QChar TZORV_TCONFIG_IMP_EXT::Delimitador() const
{
    // A delimiter of white space alone counts as none, and the emptiness test also keeps at(0) off
    // an empty string.
    return COMDELIMITADOR && !DELIMITADOR.trimmed().isEmpty() ? DELIMITADOR.at(0) : QChar();
}

const QString &TZORV_TCONFIG_IMP_EXTMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_TCONFIG_IMP_EXT");
    return t;
}

TZORV_TCONFIG_IMP_EXTMGR::TZORV_TCONFIG_IMP_EXTMGR(QObject *owner, const QString &dataModuleName,
                                                   const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_TCONFIG_IMP_EXTMGR *TZORV_TCONFIG_IMP_EXTMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_TCONFIG_IMP_EXT");
    return new TZORV_TCONFIG_IMP_EXTMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

void TZORV_TCONFIG_IMP_EXTMGR::Consulta()
{
    CommandText(QStringLiteral("SELECT BDCODEXTBANC, BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR "
                               "FROM ZORV_TCONFIG_IMP_EXT ORDER BY BDCODEXTBANC"));
}

bool TZORV_TCONFIG_IMP_EXTMGR::Localiza(int codigo)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_TCONFIG_IMP_EXT WHERE BDCODEXTBANC = ?"), eaNone, false, {codigo});
    return !IsEmpty();
}

TZORV_TCONFIG_IMP_EXT TZORV_TCONFIG_IMP_EXTMGR::GetRegistro() const
{
    TZORV_TCONFIG_IMP_EXT l;
    // With no current row the caller gets the default layout, with CODEXTBANC 0, and no error.
    if (!Active() || IsEmpty() || EOF())
        return l;
    const ClientDataSet &ds = DataSet();
    auto texto = [&](const char *coluna) {
        const std::optional<Field> f = ds.FindField(QString::fromLatin1(coluna));
        return f ? f->AsString() : QString();
    };
    auto valor = [&](const char *coluna) {
        const std::optional<Field> f = ds.FindField(QString::fromLatin1(coluna));
        return f ? f->AsVariant() : QVariant();
    };
    l.CODEXTBANC = valor("BDCODEXTBANC").toInt();
    l.MODELO = texto("BDMODELO");
    l.COMDELIMITADOR = impExtBool(valor("BDCOMDELIMITADOR"), true);
    l.DELIMITADOR = texto("BDDELIMITADOR");
    // NULL has to become 1 here, since toInt would give 0 and lines are counted from 1.
    l.LINHA_INICIAL = valor("BDLINHA_INICIAL").isNull() ? 1 : valor("BDLINHA_INICIAL").toInt();
    l.DESCARTAR_LINHAS = valor("BDDESCARTAR_LINHAS").toInt();
    l.NAOIMPORT_DIF_DC = impExtBool(valor("BDNAOIMPORT_DIF_DC"), false);
    l.DATA_HIST = texto("BDDATA_HIST");
    l.VALOR_HIST = texto("BDVALOR_HIST");
    l.HISTORICO_HIST = texto("BDHISTORICO_HIST");
    l.NDOC_HIST = texto("BDNDOC_HIST");
    l.DC_HIST = texto("BDDC_HIST");
    return l;
}

std::optional<TZORV_TCONFIG_IMP_EXT> TZORV_TCONFIG_IMP_EXTMGR::Le(Connection &c, int codigo)
{
    QSqlQuery q = Sql::query(
        c, QStringLiteral("SELECT %1 FROM ZORV_TCONFIG_IMP_EXT WHERE BDCODEXTBANC = ?").arg(impExtColunas().join(QStringLiteral(", "))),
        {codigo});
    if (!q.next())
        return std::nullopt;
    TZORV_TCONFIG_IMP_EXT l;
    l.CODEXTBANC = q.value(0).toInt();
    l.MODELO = q.value(1).toString();
    l.COMDELIMITADOR = impExtBool(q.value(2), true);
    l.DELIMITADOR = q.value(3).toString();
    l.LINHA_INICIAL = q.value(4).isNull() ? 1 : q.value(4).toInt();
    l.DESCARTAR_LINHAS = q.value(5).toInt();
    l.NAOIMPORT_DIF_DC = impExtBool(q.value(6), false);
    l.DATA_HIST = q.value(7).toString();
    l.VALOR_HIST = q.value(8).toString();
    l.HISTORICO_HIST = q.value(9).toString();
    l.NDOC_HIST = q.value(10).toString();
    l.DC_HIST = q.value(11).toString();
    return l;
}

void TZORV_TCONFIG_IMP_EXTMGR::Grava(Connection &c, const TZORV_TCONFIG_IMP_EXT &l)
{
    // The values pair with impExtColunas one by one. Formulas are stored in upper case, while
    // MODELO and DELIMITADOR keep their case. The code is the key of the upsert, so saving an
    // existing BDCODEXTBANC replaces that row.
    Sql::exec(c, Dialect::upsert(Tabela(), impExtColunas(), {QStringLiteral("BDCODEXTBANC")}),
              {l.CODEXTBANC, l.MODELO, impExtTexto(l.COMDELIMITADOR), l.DELIMITADOR, l.LINHA_INICIAL,
               l.DESCARTAR_LINHAS, impExtTexto(l.NAOIMPORT_DIF_DC), l.DATA_HIST.toUpper(), l.VALOR_HIST.toUpper(),
               l.HISTORICO_HIST.toUpper(), l.NDOC_HIST.toUpper(), l.DC_HIST.toUpper()});
}

} // namespace zorv
